// SPDX-License-Identifier: MIT
// Rounded action button: an icon beside its text, both centred
// (LOAD, CONFIGURE, DEBUG, CLEAR, SAVE).
//
//   auto *save = new ActionButton("SAVE", ":/icons/save.svg", QSize(20, 20), page);
//   save->setObjectName("saveDataBtn");
//   layout->place(save, QRect(258, 610, 127, 42), Anchor::None);
//   connect(save, &ActionButton::clicked, page, &Page::saveDataBtn_Click);
//
// Font "Segoe UI" 9 pt and the action look (Style::actionButton) by default;
// setLook() picks another look, setFont() another font.
#pragma once

#include "ui/controls/rounded_button.h"

namespace Kelvaron {

class ActionButton : public RoundedButton {
    Q_OBJECT
public:
    // iconSize in design units.
    ActionButton(const QString& text, const QString& iconPath, QSize iconSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter, const QRectF& iconBox, const QRectF& body) override;
};

}  // namespace Kelvaron
