// SPDX-License-Identifier: MIT
// Image button: a clickable picture without frame or fill (the back arrow of
// every page, the refresh button of the bottom bar). The image is scaled to
// fit the button, or to imageSize when given, with its proportions kept.
// It takes no keyboard focus unless asked to.
//
//   back = new ImageButton(":/icons/back-arrow.svg", page);
//   back->setObjectName("back");
//   back->setAccessibleName("Back");
//   layout->place(back, QRect(18, 12, 76, 49), Anchor::TopLeft);
#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QString>

namespace Kelvaron {

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QString imagePath, QWidget* parent = nullptr);
    // Size of the drawn image in design units; empty (the default) fills the button.
    void setImageSize(QSize designSize);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString imagePath_;
    QSize imageSize_;
};

}  // namespace Kelvaron
