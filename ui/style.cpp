/*
 * Defines the shared button looks and turns a Face into a QFont. font() asks specOf() for an
 * ordered list of families and takes the first one installed, so a system without the first choice
 * still gets a substitute. The list's weight and slant apply unless the first choice itself is
 * found. Nothing is cached: each call queries the font database again.
 */
#include "ui/style.h"

#include <QFontDatabase>
#include <QStringList>

namespace Kelvaron::Style {

const ButtonLook actionButton{
    .fill = {0, 0, 139}, .text = Qt::white, .line = {66, 58, 170},
    .hoverFill = {0, 0, 128}, .hoverText = Qt::white, .lineOnHover = true,
    .pressedFill = Qt::black, .radius = 10};

// Differs from actionButton in hoverFill alone: blue rises from 139 to 255 under the mouse, where
// actionButton's drops to 128.
const ButtonLook clearButton{
    .fill = {0, 0, 139}, .text = Qt::white, .line = {66, 58, 170},
    .hoverFill = {0, 0, 255}, .hoverText = Qt::white, .lineOnHover = true,
    .pressedFill = Qt::black, .radius = 10};

// Fill and hoverFill are equal, so hovering leaves the fill as it is.
const ButtonLook debugButton{
    .fill = {30, 30, 30}, .text = Qt::white, .line = {66, 58, 170},
    .hoverFill = {30, 30, 30}, .hoverText = Qt::white, .lineOnHover = true,
    .pressedFill = Qt::black, .radius = 10};

const ButtonLook tile{
    .fill = {30, 30, 30}, .text = Qt::white, .line = {66, 58, 170},
    .hoverFill = {0, 0, 192}, .hoverText = Qt::white, .lineOnHover = false,
    .pressedFill = Qt::black, .radius = 10};

namespace {

struct FaceSpec {
    QStringList families;  // first installed one wins
    QFont::Weight weight;  // for a substitute: the named family carries its own
    QFont::Style style;
};

FaceSpec specOf(Face face)
{
    const QStringList sans{"Noto Sans", "DejaVu Sans"};
    switch (face) {
    case Face::SegoeUI:
        return {QStringList{"Segoe UI"} + sans, QFont::Normal, QFont::StyleNormal};
    case Face::SegoeUILight:
        return {QStringList{"Segoe UI Light", "Noto Sans Light"} + sans, QFont::Light, QFont::StyleNormal};
    case Face::SegoeUIEmoji:
        return {QStringList{"Segoe UI Emoji"} + sans, QFont::Normal, QFont::StyleNormal};
    case Face::YaHeiLight:
        return {QStringList{"Microsoft YaHei Light", "Noto Sans Light"} + sans, QFont::Light, QFont::StyleNormal};
    case Face::JhengHeiUI:
        return {QStringList{"Microsoft JhengHei UI"} + sans, QFont::Normal, QFont::StyleNormal};
    case Face::JhengHeiUILight:
        return {QStringList{"Microsoft JhengHei UI Light", "Noto Sans Light"} + sans, QFont::Light, QFont::StyleNormal};
    case Face::CenturyGothic:
        return {QStringList{"Century Gothic", "URW Gothic"} + sans, QFont::Normal, QFont::StyleNormal};
    case Face::Mistral:
        // The one list without the sans families: if none of these four is installed, font() ends
        // in its fallback.
        return {QStringList{"Mistral", "URW Chancery L", "Z003", "Noto Serif"}, QFont::Normal, QFont::StyleItalic};
    }
    // Reached by a Face without a case above.
    return {sans, QFont::Normal, QFont::StyleNormal};
}

}  // namespace

QFont font(Face face, qreal pointSize)
{
    const FaceSpec spec = specOf(face);
    QFont f;
    f.setPointSizeF(pointSize);
    for (const QString &family : spec.families) {
        if (QFontDatabase::hasFamily(family)) {
            f.setFamily(family);
            // With only Noto Sans installed, YaHeiLight gets that family at Light weight.
            if (family != spec.families.front()) {
                f.setWeight(spec.weight);
                f.setStyle(spec.style);
            }
            return f;
        }
    }
    // No listed family is installed: the application's default family stays, with the wanted
    // weight and slant.
    f.setWeight(spec.weight);
    f.setStyle(spec.style);
    return f;
}

}  // namespace Kelvaron::Style
