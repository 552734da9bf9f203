// SPDX-License-Identifier: MIT
// The four address fields that the Ethernet in, Ethernet out and Wi-Fi pages
// each have: a text box and its hint label, with the same names, texts,
// screen-reader names and check on every page, bound to the same-named
// member of the page's record. Each page gives only the places.
//
//   addressBox<R>(Address::dns, {.at = {29, 194}, .parent = panel, .tabPlace = 10}),
//   addressHint(Address::dns, {300, 194}, panel),
#pragma once

#include "ui/pages/page_table.h"

#include <QPoint>

namespace Kelvaron {

struct AddressField {
    enum class Member { IpAddress, SubnetMask, DefaultGateway, Dns };
    Member member;               // of the page's record
    const char* box;             // the text box's name
    const char* placeholder;     // the box's text while empty
    const char* accessibleName;  // the box's
    const char* hint;            // the hint label's name
    const char* hintText;
    QSize hintSize;  // design units
};

namespace Address {
inline constexpr AddressField ipAddress{.member = AddressField::Member::IpAddress,
                                        .box = "ipAddress",
                                        .placeholder = "IP ADDRESS",
                                        .accessibleName = "IP address",
                                        .hint = "ipL",
                                        .hintText = "- IP ADDRESS",
                                        .hintSize = {122, 23}};
inline constexpr AddressField subnetMask{.member = AddressField::Member::SubnetMask,
                                         .box = "subnetmask",
                                         .placeholder = "SUBNET MASK",
                                         .accessibleName = "Subnet mask",
                                         .hint = "subnetL",
                                         .hintText = "- SUBNET MASK",
                                         .hintSize = {144, 23}};
inline constexpr AddressField defaultGateway{.member = AddressField::Member::DefaultGateway,
                                             .box = "defaultgateway",
                                             .placeholder = "DEFAULT GATEWAY",
                                             .accessibleName = "Default gateway",
                                             .hint = "defaultgL",
                                             .hintText = "- DEFAULT GATEWAY",
                                             .hintSize = {184, 23}};
inline constexpr AddressField dns{.member = AddressField::Member::Dns,
                                  .box = "dns",
                                  .placeholder = "DNS",
                                  .accessibleName = "DNS server",
                                  .hint = "dnsL",
                                  .hintText = "- DNS",
                                  .hintSize = {60, 23}};
}  // namespace Address

// Where a page puts one address box: the top left corner in its parent's
// coordinates, the anchor, the parent panel (nullptr: the page) and the tab place.
struct AddressPlace {
    QPoint at;
    Qt::Edges anchor = Anchor::None;
    const char* parent = nullptr;
    int tabPlace = 0;
};

inline constexpr QSize addressBoxSize{411, 36};

template <class Record>
constexpr FieldBinding addressBinding(AddressField::Member member)
{
    switch (member) {
    case AddressField::Member::IpAddress:
        return bind<&Record::ip_address>(FieldRule::Text);
    case AddressField::Member::SubnetMask:
        return bind<&Record::subnet_mask>(FieldRule::Text);
    case AddressField::Member::DefaultGateway:
        return bind<&Record::default_gateway>(FieldRule::Text);
    case AddressField::Member::Dns:
        return bind<&Record::dns>(FieldRule::Text);
    }
    return {};
}

template <class Record>
constexpr ControlRow addressBox(const AddressField& field, const AddressPlace& place)
{
    return {.name = field.box,
            .kind = ControlKind::TextBox,
            .text = field.placeholder,
            .rect = {place.at, addressBoxSize},
            .anchor = place.anchor,
            .parent = place.parent,
            .accessibleName = field.accessibleName,
            .check = ValueCheck::Ipv4,
            .field = addressBinding<Record>(field.member),
            .tabPlace = place.tabPlace};
}

// The box's hint, its top left corner at `at` in the coordinates of `parent` (nullptr: the page).
constexpr ControlRow addressHint(const AddressField& field, QPoint at, const char* parent = nullptr)
{
    return {.name = field.hint,
            .kind = ControlKind::HintLabel,
            .text = field.hintText,
            .rect = {at, field.hintSize},
            .anchor = Anchor::Top,
            .parent = parent,
            .hintOf = field.box};
}

}  // namespace Kelvaron
