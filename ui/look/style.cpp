// SPDX-License-Identifier: MIT
#include "ui/look/style.h"

#include "ui/look/design_units.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace Kelvaron::Style {

const ButtonLook actionButton{.fill = {0, 0, 139},
                              .text = Qt::white,
                              .line = {66, 58, 170},
                              .hoverFill = {0, 0, 128},
                              .hoverText = Qt::white,
                              .lineOnHover = true,
                              .pressedFill = Qt::black,
                              .radius = 10};

const ButtonLook clearButton{.fill = {0, 0, 139},
                             .text = Qt::white,
                             .line = {66, 58, 170},
                             .hoverFill = {0, 0, 255},
                             .hoverText = Qt::white,
                             .lineOnHover = true,
                             .pressedFill = Qt::black,
                             .radius = 10};

const ButtonLook debugButton{.fill = {30, 30, 30},
                             .text = Qt::white,
                             .line = {66, 58, 170},
                             .hoverFill = {30, 30, 30},
                             .hoverText = Qt::white,
                             .lineOnHover = true,
                             .pressedFill = Qt::black,
                             .radius = 10};

const ButtonLook tile{.fill = {30, 30, 30},
                      .text = Qt::white,
                      .line = {66, 58, 170},
                      .hoverFill = {0, 0, 192},
                      .hoverText = Qt::white,
                      .lineOnHover = false,
                      .pressedFill = Qt::black,
                      .radius = 10};

namespace {

// The families that can draw a face, in order of preference, and how a
// substitute for the named family is drawn.
struct FaceFamilies {
    QStringList families;  // first installed one wins
    QFont::Weight weight;  // for a substitute: the named family carries its own
    QFont::Style style;
    qreal substituteScale = 1;  // a substitute drawn smaller than the named family
};

FaceFamilies familiesOf(Face face)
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
        // Mistral's capitals are tall; the chancery letters come near at 1.1 times the size.
        return {QStringList{"Mistral", "URW Chancery L", "Z003", "Noto Serif"}, QFont::Normal, QFont::StyleItalic, 1.1};
    }
    return {sans, QFont::Normal, QFont::StyleNormal};
}

// The first installed family of a face, looked up once per face in the list
// of installed families, read once: QFontDatabase::hasFamily has fontconfig
// run its substitution rules for every name it is asked about (some 4 million
// instructions each), and the window asks for fonts a few hundred times while
// it is built. Empty when none of the families is installed. Fonts are used on
// the window's thread only.
const QString& installedFamily(Face face, const FaceFamilies& wanted)
{
    static const QStringList installed = QFontDatabase::families();
    static QHash<Face, QString> chosen;
    auto found = chosen.constFind(face);
    if (found == chosen.constEnd()) {
        QString family;
        // A family installed from two foundries is listed as "Name [foundry]".
        const auto isInstalled = [](const QString& candidate) {
            return std::any_of(installed.begin(), installed.end(), [&](const QString& name) {
                return name.compare(candidate, Qt::CaseInsensitive) == 0
                       || name.startsWith(candidate + " [", Qt::CaseInsensitive);
            });
        };
        for (const QString& candidate : wanted.families) {
            if (isInstalled(candidate)) {
                family = candidate;
                break;
            }
        }
        found = chosen.insert(face, family);
    }
    return *found;
}

}  // namespace

QFont font(Face face, qreal pointSize)
{
    const FaceFamilies wanted = familiesOf(face);
    pointSize *= layoutScale();
    QFont f;
    f.setPointSizeF(pointSize);
    const QString& family = installedFamily(face, wanted);
    if (!family.isEmpty()) {
        f.setFamily(family);
        if (family != wanted.families.front()) {
            f.setWeight(wanted.weight);
            f.setStyle(wanted.style);
            f.setPointSizeF(pointSize * wanted.substituteScale);
        }
        return f;
    }
    f.setWeight(wanted.weight);
    f.setStyle(wanted.style);
    return f;
}

void setBackground(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
}

}  // namespace Kelvaron::Style

namespace Kelvaron::Style {

QPalette popupPalette()
{
    QPalette popup = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::ToolTipBase, QPalette::Button})
        popup.setColor(role, bar);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ToolTipText, QPalette::ButtonText, QPalette::HighlightedText})
        popup.setColor(role, debugText);
    popup.setColor(QPalette::Highlight, listFocus);
    popup.setColor(QPalette::Disabled, QPalette::Text, secondaryText);
    popup.setColor(QPalette::Disabled, QPalette::WindowText, secondaryText);
    popup.setColor(QPalette::Disabled, QPalette::ButtonText, secondaryText);
    return popup;
}

void applyToPopups()
{
    QToolTip::setPalette(popupPalette());
    QApplication::setPalette(popupPalette(), "QMenu");
}

}  // namespace Kelvaron::Style
