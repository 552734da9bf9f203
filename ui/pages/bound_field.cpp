// SPDX-License-Identifier: MIT
#include "ui/pages/bound_field.h"

#include "ui/controls/drop_down_list.h"
#include "ui/controls/spin_box.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/underline_text_box.h"
#include "ui/pages/integer_rule.h"
#include "ui/pages/text_rule.h"

#include <functional>

namespace Kelvaron {

namespace {

// Carries one value between a page control and a FieldValue, in both directions, with the
// binding's FieldRule choosing the control type and the conversion. showValue and takeValue switch
// over the same rules, so a rule must name the same control type in both, and its value type must
// match the bound member, because std::get throws on any other alternative. On the way in, the
// three list rules go through selectFirstItem, which differs only in the comparison it is given
// and stops at the first match.
void selectFirstItem(DropDownList* dropDown, const std::function<bool(const QString&)>& matches)
{
    for (int i = 0; i < dropDown->count(); ++i) {
        if (matches(dropDown->itemText(i))) {
            dropDown->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace

void showValue(const BoundField& field, const FieldValue& value)
{
    // setText leaves the end of a long text in view; the beginning is what tells the value.
    const auto showText = [&](const QString& text) {
        auto* box = std::get<UnderlineTextBox*>(field.control);
        box->setText(text);
        box->home(false);
    };
    switch (field.binding.rule) {
    case FieldRule::None:
        return;
    case FieldRule::Text:
        showText(textFromRecord(std::get<std::string>(value)));
        return;
    case FieldRule::Integer:
        showText(QString::number(std::get<std::int32_t>(value)));
        return;
    case FieldRule::Switch:
        std::get<ToggleSwitch*>(field.control)->setChecked(std::get<bool>(value));  // runs the switch rule on a change
        return;
    // The dBm row of the LoRa page has maximum 30, so a stored 40 is shown, and later taken, as
    // 30.
    case FieldRule::SpinValue:
        std::get<SpinBox*>(field.control)->setValue(std::get<std::int32_t>(value));  // clamps to its range
        return;
    case FieldRule::ListDecimal: {
        const QString decimal = QString::number(std::get<std::int32_t>(value));
        // Compares whole texts: 9600 selects "9600", but an item "09600" would not match, though
        // takeValue would read it as 9600.
        selectFirstItem(std::get<DropDownList*>(field.control), [&](const QString& item) { return item == decimal; });
        return;
    }
    case FieldRule::ListText: {
        const std::string& stored = std::get<std::string>(value);
        // Compares in the record's form, the same conversion takeValue applies, so an item matches
        // exactly when taking it would give back the stored text.
        selectFirstItem(std::get<DropDownList*>(field.control),
                        [&](const QString& item) { return textToRecord(item) == stored; });
        return;
    }
    case FieldRule::ListNumber: {
        const std::int32_t stored = std::get<std::int32_t>(value);
        // Compares numbers, so a stored 8 matches an item that merely starts with 8, such as "8
        // bits". A stored 0 also matches an item with no leading number.
        selectFirstItem(std::get<DropDownList*>(field.control),
                        [&](const QString& item) { return integerRule(textToRecord(item)) == stored; });
        return;
    }
    }
}

// Needs a bound field: FieldRule::None has no value to give and ends at Q_UNREACHABLE, whereas
// showValue just returns for it.
FieldValue takeValue(const BoundField& field)
{
    switch (field.binding.rule) {
    case FieldRule::None:
        break;
    case FieldRule::Text:
        return textToRecord(std::get<UnderlineTextBox*>(field.control)->text());
    case FieldRule::Integer:
        return integerRule(textToRecord(std::get<UnderlineTextBox*>(field.control)->text()));
    case FieldRule::Switch:
        return std::get<ToggleSwitch*>(field.control)->isChecked();
    case FieldRule::SpinValue:
        return std::int32_t(std::get<SpinBox*>(field.control)->value());
    case FieldRule::ListDecimal:
    case FieldRule::ListNumber:
        return integerRule(textToRecord(std::get<DropDownList*>(field.control)->currentText()));
    // The text must stay whole here: the integer rule would cut "2.4k" down to 2.
    case FieldRule::ListText:
        return textToRecord(std::get<DropDownList*>(field.control)->currentText());
    }
    Q_UNREACHABLE();
}

}  // namespace Kelvaron
