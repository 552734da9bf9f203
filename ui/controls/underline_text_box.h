// Underline text box: a single-line box without frame on the page background,
// WhiteSmoke text, a grey placeholder while empty (never part of the text),
// and a 3-unit underline that turns blue with the focus or under the mouse.
// It is a QLineEdit: text(), setText(), editingFinished() apply; the leave
// handlers of the pages hang on focusLeft(), raised whenever the box loses the focus.
//
//   auto *ipAddress = new UnderlineTextBox("IP ADDRESS", page);   // placeholder
//   connect(ipAddress, &UnderlineTextBox::focusLeft, page, &Page::ipAddress_Leave);
//   password->setMasked(true);                                   // every character as a dot
//
// Font "Century Gothic" 11 pt.
#pragma once

#include <QLineEdit>

namespace Kelvaron {

class UnderlineTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit UnderlineTextBox(const QString &placeholder, QWidget *parent = nullptr);
    void setMasked(bool masked);
    bool isMasked() const { return echoMode() == QLineEdit::Password; }
    QSize sizeHint() const override;

signals:
    void focusLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

}  // namespace Kelvaron
