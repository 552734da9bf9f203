// SPDX-License-Identifier: MIT
// Underline text box: a single-line box without frame on the page background,
// WhiteSmoke text, a grey placeholder while empty (never part of the text),
// and a 3-unit underline that turns blue with the focus or under the mouse.
// It is a QLineEdit: text(), setText(), editingFinished() apply; a page runs
// its leave rules by watching the box's focus-out events.
//
//   auto *ipAddress = new UnderlineTextBox("IP ADDRESS", page);   // placeholder
//   password->setMasked(true);                                   // every character as a dot
//   ipAddress->setHintLabel(ipL);        // the text keeps out from under "- IP ADDRESS"
//   ipAddress->setWarning("Not an IPv4 address");   // amber underline, the text as tooltip
//
// A box that loses the focus shows the beginning of its text; one too long for
// the box ends with an ellipsis there, and its tooltip has the whole value.
// A disabled box (a page still loading) shows its text and line dimmed.
// Font "Century Gothic" 11 pt.
#pragma once

#include <QLineEdit>
#include <QPointer>

namespace Kelvaron {

class UnderlineTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit UnderlineTextBox(const QString& placeholder, QWidget* parent = nullptr);
    void setMasked(bool masked);
    bool isMasked() const { return echoMode() == QLineEdit::Password; }
    QSize sizeHint() const override;

    // The label lying over the right-hand part of the box; while it is shown,
    // its width and a gap are kept free of text.
    void setHintLabel(QWidget* hint);
    // What is wrong with the value, for the technician; empty: nothing.
    void setWarning(const QString& warning);
    const QString& warning() const { return warning_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void keepTextClearOfHint();
    QRect textArea() const;
    bool textCut() const;  // wider than the box shows
    void showWholeValueInToolTip();

    QPointer<QWidget> hint_;
    QString warning_;
};

}  // namespace Kelvaron
