// SPDX-License-Identifier: MIT
// A small page with one slip at a time, to show that each kind of slip is
// found (page_tables_test.cpp) and fails the build naming its row and the
// problem (page_table_probe.cpp).
#pragma once

#include "ui/pages/page_table.h"

#include <cstdint>
#include <string>

namespace Kelvaron::SlipTables {

struct TestRecord {
    std::string ip;
    bool dhcp = false;
    std::string choice;
    std::int32_t number = 0;
};
using R = TestRecord;
using enum ControlKind;
inline constexpr const char* twoItems[] = {"A", "B"};
inline constexpr const char* panel = "panel";
inline constexpr const char* ipAddress = "ipAddress";

inline constexpr ControlRow back{"back", BackArrow, ":/icons/back-arrow.svg", {0, 0, 10, 10}, Anchor::TopLeft};
inline constexpr ControlRow save{.name = "saveDataBtn", .kind = Button, .text = "SAVE", .tabPlace = 5};
inline constexpr ControlRow panelRow{panel, Panel, nullptr, {0, 20, 100, 50}, Anchor::Top, nullptr, HiddenBySwitch};
inline constexpr ControlRow box{.name = ipAddress,
                                .kind = TextBox,
                                .parent = panel,
                                .check = ValueCheck::Ipv4,
                                .leaveNote = "LEFT!",
                                .field = bind<&R::ip>(FieldRule::Text),
                                .tabPlace = 1};
inline constexpr ControlRow hint{.name = "ipL", .kind = HintLabel, .parent = panel, .hintOf = ipAddress};
inline constexpr ControlRow toggle{
    .name = "dhcpSwitch", .kind = Switch, .field = bind<&R::dhcp>(FieldRule::Switch), .tabPlace = 2};
inline constexpr ControlRow picture{"image", Picture, ":/icons/wifi.svg", {}, Anchor::Top, nullptr, ShownBySwitch};
inline constexpr ControlRow listLabel{"listL", FieldLabel, "LIST"};
inline constexpr ControlRow list{.name = "list",
                                 .kind = DropDown,
                                 .items = twoItems,
                                 .initialIndex = 1,
                                 .field = bind<&R::choice>(FieldRule::ListText),
                                 .tabPlace = 3};
inline constexpr ControlRow spinLabel{"spinL", FieldLabel, "SPIN"};
inline constexpr ControlRow spin{.name = "spin",
                                 .kind = SpinBox,
                                 .minimum = 5,
                                 .maximum = 9,
                                 .initialValue = 8,
                                 .field = bind<&R::number>(FieldRule::SpinValue),
                                 .tabPlace = 4};

inline constexpr ControlRow goodRows[] = {back,      panelRow, box,       hint, toggle, picture,
                                          listLabel, list,     spinLabel, spin, save};
static_assert(!tableProblem<R>(goodRows));

template <class Row>
constexpr Row with(Row row, auto change)
{
    change(row);
    return row;
}

inline constexpr ControlRow withoutSave[] = {back};
inline constexpr ControlRow twoSaves[] = {back, save, with(save, [](auto& r) {
                                              r.name = "again";
                                              r.tabPlace = 6;
                                          })};
inline constexpr ControlRow twins[] = {back, back, save};
inline constexpr ControlRow childBeforePanel[] = {back, box, hint, panelRow, save};
inline constexpr ControlRow boxAsParent[] = {back, panelRow, box, with(hint, [](auto& r) { r.parent = ipAddress; }),
                                             save};
inline constexpr ControlRow badItem[] = {back, listLabel, with(list, [](auto& r) { r.initialIndex = 2; }), save};
inline constexpr ControlRow badValue[] = {back, spinLabel, with(spin, [](auto& r) { r.initialValue = 10; }), save};
inline constexpr ControlRow noLabel[] = {back, list, save};
inline constexpr ControlRow labelAfter[] = {back, list, listLabel, save};
inline constexpr ControlRow tabOnLabel[] = {back, with(listLabel, [](auto& r) { r.tabPlace = 7; }), list, save};
inline constexpr ControlRow sharedTab[] = {back, with(toggle, [](auto& r) { r.tabPlace = 5; }), save};
inline constexpr ControlRow hintOfLabel[] = {back, listLabel,
                                             with(hint,
                                                  [](auto& r) {
                                                      r.parent = nullptr;
                                                      r.hintOf = "listL";
                                                  }),
                                             list, save};
inline constexpr ControlRow hintTypo[] = {back,
                                          with(hint,
                                               [](auto& r) {
                                                   r.parent = nullptr;
                                                   r.hintOf = "ipAdress";
                                               }),
                                          save};
inline constexpr ControlRow twoHints[] = {back, panelRow, box, hint, with(hint, [](auto& r) { r.name = "ipL2"; }),
                                          save};
inline constexpr ControlRow hintless[] = {back, panelRow, with(box, [](auto& r) { r.leaveNote = nullptr; }),
                                          with(hint, [](auto& r) { r.hintOf = nullptr; }), save};
inline constexpr ControlRow noteWithoutHint[] = {back, panelRow, box, save};
inline constexpr ControlRow boxAsHint[] = {back, panelRow, with(box, [](auto& r) { r.hintOf = ipAddress; }), save};
inline constexpr ControlRow switchShowsLabel[] = {
    back, toggle, with(listLabel, [](auto& r) { r.flags = ShownBySwitch; }), list, save};
inline constexpr ControlRow switchHidesBox[] = {back, toggle,
                                                with(box,
                                                     [](auto& r) {
                                                         r.parent = nullptr;
                                                         r.leaveNote = nullptr;
                                                         r.flags = HiddenBySwitch;
                                                     }),
                                                save};
inline constexpr ControlRow noSwitch[] = {back, picture, save};
inline constexpr ControlRow wrongRule[] = {
    back, panelRow, with(box, [](auto& r) { r.field = bind<&R::dhcp>(FieldRule::Switch); }), hint, save};
struct OtherRecord {
    std::string ip;
};
inline constexpr ControlRow otherRecord[] = {
    back, panelRow, with(box, [](auto& r) { r.field = bind<&OtherRecord::ip>(FieldRule::Text); }), hint, save};

inline constexpr ControlRow integerRuleOnText[] = {
    back, panelRow, with(box, [](auto& r) { r.field = bind<&R::ip>(FieldRule::Integer); }), hint, save};

}  // namespace Kelvaron::SlipTables
