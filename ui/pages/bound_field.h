// SPDX-License-Identifier: MIT
// A control bound to a record field, as the page's builder found it, and how
// a field value goes into the control (the load) and out of it (SAVE) by the
// rule its row gives (field_binding.h).
#pragma once

#include "ui/pages/field_binding.h"

#include <variant>

namespace Kelvaron {

class DropDownList;
class SpinBox;
class ToggleSwitch;
class UnderlineTextBox;

struct BoundField {
    FieldBinding binding;
    std::variant<UnderlineTextBox*, ToggleSwitch*, SpinBox*, DropDownList*> control;
};

// Shows `value` in the field's control; a list without a matching item keeps its selection.
void showValue(const BoundField& field, const FieldValue& value);
// The field's value as its control holds it now.
FieldValue takeValue(const BoundField& field);

}  // namespace Kelvaron
