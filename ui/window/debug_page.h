// SPDX-License-Identifier: MIT
// The debug page: what the device has sent back since the start or the last
// CLEAR, as one read-only text holding the newest lines (DebugFeed gives the
// bound). One instance lives as long as the window, so its text survives
// every change of page.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace Kelvaron {

class ActionButton;
class DebugFeed;
class ImageButton;
class Picture;
class TextLabel;

class debug : public QWidget {
    Q_OBJECT
public:
    explicit debug(QWidget* parent = nullptr);

    // Adds text at the end exactly as given, in order, within a frame of its
    // arrival. The view follows only if it was at the bottom.
    void appendText(const QString& text);
    void clear_Click();

    // Where one port's lines end and another's begin: a line of the page's
    // own, with the time, in the secondary colour. The device's text never
    // starts with the marker's sign (its bytes are shown as ASCII).
    void markPortOpened(const QString& port);
    void markPortLost();
    static constexpr QChar markerSign{0x25B8};  // "▸"

    ImageButton* back;
    QPlainTextEdit* debugText;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mark(const QString& what);

    DebugFeed* feed;
    QString openedPort_;  // what the last marker said was opened
    ActionButton* clear;
    TextLabel* label1;
    Picture* pictureBox1;
};

}  // namespace Kelvaron
