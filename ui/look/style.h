// SPDX-License-Identifier: MIT
// The look of the whole window in one table: colours, fonts, radii and
// animation times. Every control reads its look from here; no other file
// names a colour, a font family or a style sheet.
//
//   label->setFont(Style::font(Style::Face::YaHeiLight, 10));
//   auto *save = new ActionButton("SAVE", ":/icons/save.svg", {20, 20}, page);
//   save->setLook(Style::actionButton);          // the default look
//   clear->setLook(Style::clearButton);
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace Kelvaron::Style {

// Shared colours.
inline const QColor background{20, 20, 20};  // window and every page
inline const QColor bar{30, 30, 30};         // top bar, tiles, debug text box
inline const QColor secondaryText{100, 100, 100};
inline const QColor fieldLabel{120, 120, 120};  // labels beside the lists of the LoRa and RS232 pages
inline const QColor accentGreen{0, 192, 0};     // check boxes, success label
inline const QColor routeOn{0, 128, 0};         // strips of the chosen route
inline const QColor routeOff{50, 50, 50};       // strips of the other lines
inline const QColor statusRed{255, 0, 0};
inline const QColor statusGreen{0, 128, 0};
inline const QColor titleLetter{30, 30, 255};
inline const QColor portLabel{60, 60, 60};
inline const QColor productLabel{190, 190, 190};
inline const QColor debugText{245, 245, 245};  // WhiteSmoke
inline const QColor routeArrow{70, 150, 255};  // the moving chevrons
inline const QColor deviceBoxBorder{100, 100, 100};
inline const QColor scrollGroove{38, 38, 38};
inline const QColor scrollHandle{78, 78, 78};

// The status place of a settings page: what SAVE or the load did.
inline const QColor pageStatusDone = accentGreen;    // "SAVED"
inline const QColor pageStatusBusy{150, 150, 150};   // waiting on the keychain
inline const QColor pageStatusProblem{255, 96, 96};  // not saved, not loaded: a red that reads on the dark page
inline constexpr qreal pageStatusPoints = 9;

// Rounded buttons and tiles.
struct ButtonLook {
    QColor fill;
    QColor text;
    QColor line;  // accent line along the bottom edge
    QColor hoverFill;
    QColor hoverText;
    bool lineOnHover;  // whether the accent line stays under the mouse
    QColor pressedFill;
    int radius;  // design units
};
extern const ButtonLook actionButton;      // LOAD, CONFIGURE, SAVE
extern const ButtonLook clearButton;       // CLEAR: brighter blue under the mouse
extern const ButtonLook debugButton;       // DEBUG: no change under the mouse
extern const ButtonLook tile;              // the five interface tiles
inline constexpr int buttonLineWidth = 3;  // design units
inline constexpr int hoverFadeMs = 140;
inline constexpr int pressFadeMs = 60;
inline constexpr qreal disabledContentOpacity = 0.3;

// Close box of the top bar.
inline const QColor closeFill{35, 35, 35};
inline const QColor closeIcon{255, 250, 250};  // Snow
inline const QColor closeHoverFill{192, 0, 0};
inline const QColor closeHoverIcon{255, 255, 255};
inline const QColor closePressedFill{0, 0, 0};
inline constexpr int closeIconSize = 15;  // design units
// Wide enough that the pixels along the cross are fully covered, so it shows
// in its own colour instead of antialiased grey (1.5 pixels at 96 dpi).
inline constexpr qreal closeIconStroke = 2.25;  // design units

// Route check box.
inline const QColor checkOn = accentGreen;
inline const QColor checkOff{125, 137, 149};
inline constexpr int checkRadius = 2;  // design units
inline const QColor focusRing{94, 148, 255};

// Toggle switch.
inline const QColor switchOn{94, 148, 255};
inline const QColor switchOff{125, 137, 149};
inline const QColor switchKnob{255, 255, 255};
inline constexpr int switchSlideMs = 120;

// Choose-only drop-down list.
inline const QColor listText{68, 88, 112};
inline const QColor listBorder{68, 88, 112};
inline const QColor listFocus{94, 148, 255};       // focused border and item under the mouse
inline const QColor listPopupBase{30, 30, 30};     // the open list, dark like the window
inline const QColor listPopupText{245, 245, 245};  // WhiteSmoke
inline constexpr int listItemHeight = 30;          // design units
inline constexpr int listRadius = 4;               // design units

// Spin box.
inline const QColor spinText{0, 0, 0};
inline const QColor spinField{255, 255, 255};
inline const QColor spinBorder{192, 192, 192};  // Silver
inline const QColor spinButton{60, 60, 60};
inline const QColor spinArrow{255, 255, 255};

// Underline text box.
inline const QColor textBoxText{245, 245, 245};  // WhiteSmoke
inline const QColor textBoxPlaceholder{120, 120, 120};
inline const QColor underlineIdle{128, 128, 128};   // Gray
inline const QColor underlineActive{0, 0, 255};     // Blue: focus or mouse over
inline constexpr int underlineWidth = 3;            // design units
inline const QColor underlineWarning{255, 170, 0};  // amber: a value the device will likely refuse
inline constexpr int hintGap = 6;                   // design units between the text and the hint label

// Fonts. Each face is the family the window was drawn with; where it is not
// installed, the nearest installed family takes its place.
enum class Face {
    SegoeUI,
    SegoeUILight,
    SegoeUIEmoji,
    YaHeiLight,       // "Microsoft YaHei Light"
    JhengHeiUI,       // "Microsoft JhengHei UI"
    JhengHeiUILight,  // "Microsoft JhengHei UI Light"
    CenturyGothic,
    Mistral,  // the script face of the large title letter
};
QFont font(Face face, qreal pointSize);

// Fills the widget's background with one colour (pages, bars).
void setBackground(QWidget* widget, const QColor& colour);
// Tooltips and menus (the replies' context menu) in the window's colours, not
// the desktop's: a light desktop palette gave grey on white.
void applyToPopups();
QPalette popupPalette();

}  // namespace Kelvaron::Style
