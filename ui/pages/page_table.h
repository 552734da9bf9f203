// SPDX-License-Identifier: MIT
// What a settings page is made of, as data: its controls, one row each that
// says all about it (in the order they are stacked, later rows above earlier
// ones), and its messages. SettingsPage builds a page from one PageTable; each
// page's own file holds only its table.
#pragma once

#include "ui/look/anchor_layout.h"
#include "ui/pages/field_binding.h"
#include "ui/pages/value_warning.h"

#include <QRect>
#include <QSize>
#include <cstddef>
#include <span>
#include <string_view>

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
    HiddenAtStart = 1u << 0,   // the page shows it later (the DHCP picture)
    NeverShown = 1u << 1,      // built, loaded and saved, but never visible
    Masked = 1u << 2,          // every character drawn as a mask character
    HiddenBySwitch = 1u << 3,  // a panel the page's switch hides while on (the static addresses)
    ShownBySwitch = 1u << 4,   // a picture the page's switch shows while on
};

// One control and everything about it. Rows that name another row (a child's
// panel, a hint's box) do so by a constant the page file defines once, so a
// slip in a name does not compile; tableProblem() checks the rest.
struct ControlRow {
    const char* name;  // objectName
    ControlKind kind;
    const char* text = nullptr;  // caption, placeholder or artwork
    QRect rect = {};             // design units, in the parent's coordinates
    Qt::Edges anchor = Anchor::None;
    const char* parent = nullptr;  // a Panel row's name; nullptr for the page
    unsigned flags = NoFlags;
    std::span<const char* const> items = {};  // a DropDown's
    int initialIndex = 0;
    int minimum = 0;  // a SpinBox's range and start value
    int maximum = 0;
    int initialValue = 0;
    // What a screen reader calls it; nullptr for pictures and labels, which
    // say their text. A field label says the name of the list or spin box
    // right after it, which is its buddy: a screen reader on Linux says a list
    // by its current item ("9600"), and the label is what it says before that
    // ("Baud rate, 9600").
    const char* accessibleName = nullptr;
    ValueCheck check = ValueCheck::None;  // a text box's: values the device will likely refuse
    // A hint label's text box. The box's leave rule: the hint follows whether
    // it holds text.
    const char* hintOf = nullptr;
    const char* leaveNote = nullptr;  // a hinted box's: written to standard output first, every leave
    // Where the load step applies a hinted box's leave rule; boxes of equal
    // place (all of them, unless a page says otherwise) go in table order.
    int loadPlace = 0;
    FieldBinding field = {};  // the record member it shows and SAVE takes
    int tabPlace = 0;         // 1, 2, ...: its place in the tab order; 0: none given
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
    LoadedLine loadedLine;
    PageMessages messages;
    StatusPlace status;
};

// A slip in a page's rows: the row it is found at and what is wrong there.
struct TableProblem {
    const char* control = nullptr;
    const char* problem = nullptr;
    constexpr explicit operator bool() const { return problem != nullptr; }
};

namespace detail {
constexpr bool sameName(const char* a, const char* b) { return a && b && std::string_view(a) == std::string_view(b); }

constexpr bool takesFocus(ControlKind kind)
{
    using enum ControlKind;
    return kind == TextBox || kind == Button || kind == Switch || kind == DropDown || kind == SpinBox;
}

constexpr bool ruleFits(FieldRule rule, ControlKind kind)
{
    switch (rule) {
    case FieldRule::None:
        return true;
    case FieldRule::Text:
    case FieldRule::Integer:
        return kind == ControlKind::TextBox;
    case FieldRule::Switch:
        return kind == ControlKind::Switch;
    case FieldRule::SpinValue:
        return kind == ControlKind::SpinBox;
    case FieldRule::ListDecimal:
    case FieldRule::ListText:
    case FieldRule::ListNumber:
        return kind == ControlKind::DropDown;
    }
    return false;
}

// What the rule takes from the control and gives back (bound_field.cpp).
constexpr bool ruleCarries(FieldRule rule, FieldType type)
{
    switch (rule) {
    case FieldRule::None:
        return true;
    case FieldRule::Text:
    case FieldRule::ListText:
        return type == FieldType::Text;
    case FieldRule::Integer:
    case FieldRule::SpinValue:
    case FieldRule::ListDecimal:
    case FieldRule::ListNumber:
        return type == FieldType::Integer;
    case FieldRule::Switch:
        return type == FieldType::Flag;
    }
    return false;
}
}  // namespace detail

// A text box of a page's rows that has a hint, and so a leave rule: what a
// page's leave handler names. Only hintedBox() makes one, while the page
// compiles, so a name that is no hinted box of the rows does not compile.
//
//   void WiFisettingsPage::port_Leave() { leaveRule(hintedBox(controls, port)); }
class HintedBox {
public:
    constexpr const ControlRow& row() const { return *row_; }

private:
    constexpr explicit HintedBox(const ControlRow* row) : row_(row) { }
    friend consteval HintedBox hintedBox(std::span<const ControlRow> rows, std::string_view name);

    const ControlRow* row_;
};

namespace detail {
// Not constexpr: reaching it in hintedBox() stops the compiler there, with its name.
void noHintedTextBoxOfThatName();
}  // namespace detail

consteval HintedBox hintedBox(std::span<const ControlRow> rows, std::string_view name)
{
    for (const ControlRow& row : rows) {
        if (row.kind != ControlKind::TextBox || name != row.name)
            continue;
        for (const ControlRow& other : rows) {
            if (other.hintOf && name == other.hintOf)
                return HintedBox(&row);
        }
    }
    detail::noHintedTextBoxOfThatName();
    return HintedBox(nullptr);
}

// The first slip in `rows`, a page's rows for `Record`, or none. Each page
// holds its rows against it when it compiles (pageTableHolds(), below), so a
// page with a slip is never built.
template <class Record>
constexpr TableProblem tableProblem(std::span<const ControlRow> rows)
{
    using enum ControlKind;
    using detail::sameName;
    int backs = 0;
    int saves = 0;
    int switches = 0;
    bool switchRuled = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& row = rows[i];
        const auto problem = [&](const char* what) { return TableProblem{row.name, what}; };
        // The parent by its place, not by a pointer: GCC's sanitizers make a
        // pointer into the table no constant to compare with null.
        std::size_t parentAt = i;
        for (std::size_t j = 0; j < i; ++j) {
            if (sameName(rows[j].name, row.name))
                return problem("is listed twice");
            if (sameName(rows[j].name, row.parent))
                parentAt = j;
        }
        if (row.parent && parentAt == i)
            return problem("its parent is no control listed before it");
        if (parentAt != i && rows[parentAt].kind != Panel)
            return problem("its parent is no panel");
        if (row.kind == DropDown && (row.initialIndex < 0 || row.initialIndex >= int(row.items.size())))
            return problem("its initial item is not in its list");
        if (row.kind == SpinBox && (row.initialValue < row.minimum || row.initialValue > row.maximum))
            return problem("its initial value is outside its range");
        if ((row.kind == DropDown || row.kind == SpinBox) && (i == 0 || rows[i - 1].kind != FieldLabel))
            return problem("has no field label right before it");
        backs += row.kind == BackArrow;
        saves += row.kind == Button;
        switches += row.kind == Switch;
        if (row.tabPlace != 0 && !detail::takesFocus(row.kind))
            return problem("has a tab place but takes no focus");
        for (const ControlRow& other : rows) {
            if (&other != &row && row.tabPlace != 0 && other.tabPlace == row.tabPlace)
                return problem("shares its tab place");
        }
        if (row.hintOf) {
            if (row.kind != HintLabel)
                return problem("names a text box but is no hint label");
            int boxes = 0;
            int hints = 0;
            for (const ControlRow& other : rows) {
                boxes += sameName(other.name, row.hintOf) && other.kind == TextBox;
                hints += sameName(other.hintOf, row.hintOf);
            }
            if (boxes != 1)
                return problem("hints no text box");
            if (hints != 1)
                return problem("hints a text box that has another hint");
        }
        if (row.kind == HintLabel && !row.hintOf)
            return problem("hints no text box");
        if (row.leaveNote || row.loadPlace != 0) {
            bool hinted = false;
            for (const ControlRow& other : rows)
                hinted = hinted || sameName(other.hintOf, row.name);
            if (!hinted)
                return problem("has a leave rule but no hint");
        }
        if ((row.flags & ShownBySwitch) && row.kind != Picture)
            return problem("is shown by the switch but is no picture");
        if ((row.flags & HiddenBySwitch) && row.kind != Panel)
            return problem("is hidden by the switch but is no panel");
        switchRuled = switchRuled || (row.flags & (ShownBySwitch | HiddenBySwitch));
        if (!detail::ruleFits(row.field.rule, row.kind))
            return problem("is bound by the rule of another kind of control");
        if (!detail::ruleCarries(row.field.rule, row.field.type))
            return problem("is bound by a rule that does not fit its member");
        if (row.field.rule != FieldRule::None && row.field.record != recordKind<Record>())
            return problem("is bound to another record");
    }
    if (backs != 1)
        return {"back", "the page needs one back picture"};
    if (saves != 1)
        return {"saveDataBtn", "the page needs one SAVE button"};
    if (switches > 1 || (switchRuled && switches == 0))
        return {"dhcpSwitch", "the page needs one switch for what it hides and shows"};
    return {};
}

namespace detail {
// A text while the page compiles, so that a compiler's message can show it.
template <std::size_t size>
struct CompiledText {
    char chars[size]{};
    constexpr explicit CompiledText(const char* text)
    {
        for (std::size_t i = 0; i + 1 < size; ++i)
            chars[i] = text[i];
    }
};

constexpr std::size_t textLength(const char* text)
{
    std::size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

template <auto>
inline constexpr bool neverTrue = false;

// Reached only for a slip: the compiler names `row` and `problem` where it
// instantiates this.
template <CompiledText row, CompiledText problem>
constexpr bool pageTableSlip()
{
    static_assert(neverTrue<row>, "a slip in a page table: the row and the problem are named in pageTableSlip's "
                                  "arguments just above (row = ...; problem = ...)");
    return false;
}
}  // namespace detail

// Each page holds its rows against tableProblem() while it compiles:
//
//   static_assert(pageTableHolds<R, controls>());
//
// A slip fails the build with a message naming the row and the problem
// ("row = ...{"ssid"}; problem = ...{"is bound by a rule that does not fit
// its member"}").
template <class Record, const auto& rows>
constexpr bool pageTableHolds()
{
    constexpr TableProblem found = tableProblem<Record>(rows);
    if constexpr (found)
        return detail::pageTableSlip<detail::CompiledText<detail::textLength(found.control) + 1>(found.control),
                                     detail::CompiledText<detail::textLength(found.problem) + 1>(found.problem)>();
    else
        return true;
}

}  // namespace Kelvaron
