// SPDX-License-Identifier: MIT
// Text label on a transparent background in one face, size and colour,
// sized to its text (title, section, hint, status and port labels).
//
//   auto *ipL = new TextLabel("- IP ADDRESS", Style::font(Style::Face::JhengHeiUILight, 9),
//                             Style::secondaryText, page);
//   layout->place(ipL, QRect(348, 175, 122, 23), Anchor::Top);
//   ipL->hide();
//
// Placed with Sizing::ToContent in an AnchorLayout, the label follows its text
// (also after setText()), growing from its left edge; elsewhere call adjustSize().
#pragma once

#include <QLabel>

namespace Kelvaron {

class TextLabel : public QLabel {
    Q_OBJECT
public:
    TextLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);
    void setTextColour(const QColor& colour);
};

}  // namespace Kelvaron
