// SPDX-License-Identifier: MIT
#include "ui/controls/text_label.h"

namespace Kelvaron {

// Sets up a see-through, left-aligned label whose colour can be changed later.
TextLabel::TextLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QLabel(text, parent)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setTextColour(colour);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMargin(0);
}

void TextLabel::setTextColour(const QColor& colour)
{
    QPalette colours = palette();
    // QLabel paints plain text in the WindowText role; starting from the present palette keeps the
    // other roles as they are.
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

}  // namespace Kelvaron
