// The debug page: everything the device has sent back since the start or the
// last CLEAR, as one growing read-only text. One instance lives as long as
// the window, so its text survives every change of page.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace Kelvaron {

class ActionButton;
class ImageButton;
class Picture;
class TextLabel;

class debug : public QWidget {
    Q_OBJECT
public:
    explicit debug(QWidget *parent = nullptr);

    // Adds text at the end exactly as given: one insertion, whatever the length
    // of the text already there. The view follows only if it was at the bottom.
    void appendText(const QString &text);
    void clear_Click();

    ImageButton *back;
    QPlainTextEdit *debugText;

private:
    ActionButton *clear;
    TextLabel *label1;
    Picture *pictureBox1;
};

}  // namespace Kelvaron
