// SPDX-License-Identifier: MIT
// What a settings page is made of, as data: its controls (one row each, in the
// order they are stacked, later rows above earlier ones), its tab order, its
// field labels, leave rules, its load order and its messages. SettingsPage builds a page from
// one PageTable; each page's own file holds only its tables.
#pragma once

#include "ui/look/anchor_layout.h"

#include <QRect>
#include <QSize>
#include <span>

namespace Kelvaron {

enum class ControlKind {
    BackArrow,   // the page's `back`: a clickable picture that the main window handles
    Picture,     // text: the artwork (":/icons/..."); scaled to fit, never takes the focus
    TitleLabel,  // title and section labels
    FieldLabel,  // the label left of a list or spin box
    HintLabel,   // "- FIELD" over the right-hand part of a text box; hidden at start
    TextBox,     // underline text box; text: its placeholder
    Button,      // the SAVE button; text: its caption
    Switch,      // DHCP toggle switch, off at start
    Panel,       // a frameless group; rows whose parent names it are laid out inside it
    DropDown,    // choose-only list: items, initialIndex
    SpinBox,     // whole numbers: minimum, maximum, initialValue
};

enum ControlFlag : unsigned {
    NoFlags = 0,
    HiddenAtStart = 1u << 0,  // the page shows it later (the DHCP picture)
    NeverShown = 1u << 1,     // built, loaded and saved, but never visible
    Masked = 1u << 2,         // every character drawn as a mask character
};

struct ControlRow {
    const char* name;  // objectName
    ControlKind kind;
    const char* text;  // caption, placeholder or artwork
    QRect rect;        // design units, in the parent's coordinates
    Qt::Edges anchor;
    const char* parent = nullptr;  // a Panel row's name; nullptr for the page
    unsigned flags = NoFlags;
    std::span<const char* const> items = {};
    int initialIndex = 0;
    int minimum = 0;
    int maximum = 0;
    int initialValue = 0;
};

// A field label and the list or spin box it names. A screen reader on Linux
// says a list by its current item ("9600"); the label, as the control's buddy,
// is what it says before that ("Baud rate, 9600").
struct LabelRow {
    const char* label;
    const char* control;
};

// The leave rule of one text box: its hint label follows whether it holds text.
struct LeaveRow {
    const char* box;
    const char* hint;
    const char* before = nullptr;  // written to standard output first, every time
};

// The DHCP switch rule: on hides the static panel and shows the picture.
struct SwitchRule {
    const char* toggle;
    const char* staticPanel;
    const char* picture;
};

struct PageMessages {
    const char* loaded;      // standard output
    const char* loadFailed;  // standard error
    const char* saved;       // standard output
    const char* saveFailed;  // standard error
};

// Where the page says what SAVE or the load did (its label is saveStatusL):
// below SAVE where the page has room for two lines there, otherwise in the
// nearest free band beside or above it, so no control moves or is covered.
struct StatusPlace {
    QRect rect;               // design units; may reach past the canvas into the content area
    Qt::Edges anchor;         // SAVE's, so the place follows SAVE
    Qt::Alignment alignment;  // of the text inside rect: the side that faces SAVE
};

// Whether the page writes its "loaded" line before or after the load applies the leave rules.
enum class LoadedLine { BeforeLeaveRules, AfterLeaveRules };

struct PageTable {
    const char* name;            // the page's objectName: its class name
    const char* accessibleName;  // what a screen reader calls the page
    const char* interfaceName;   // what the page's messages call its interface
    QSize canvas;                // design units
    std::span<const ControlRow> controls;
    std::span<const LabelRow> fieldLabels;  // every list and spin box, by its label
    std::span<const char* const> tabOrder;
    std::span<const LeaveRow> leaveRules;         // the boxes and their hints
    std::span<const char* const> loadLeaveOrder;  // boxes, in the order the load step applies the rule
    LoadedLine loadedLine;
    PageMessages messages;
    StatusPlace status;
    const SwitchRule* switchRule = nullptr;
};

}  // namespace Kelvaron
