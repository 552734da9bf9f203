// SPDX-License-Identifier: MIT
// Building a settings page from its table: the controls, their layout, the
// hints and leave boxes, the bound fields, the tab order and the status place.
#include "ui/pages/settings_page.h"

#include "ui/controls/action_button.h"
#include "ui/controls/drop_down_list.h"
#include "ui/controls/picture.h"
#include "ui/controls/spin_box.h"
#include "ui/controls/status_label.h"
#include "ui/controls/text_label.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/underline_text_box.h"
#include "ui/look/anchor_layout.h"
#include "ui/look/style.h"
#include "ui/pages/page_status.h"
#include "ui/pages/page_wait.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace Kelvaron {

namespace {

TextLabel* makeLabel(const ControlRow& row, const QFont& font, const QColor& colour, QWidget* parent)
{
    return new TextLabel(QString::fromUtf8(row.text), font, colour, parent);
}

}  // namespace

void SettingsPage::build()
{
    QHash<QWidget*, AnchorLayout*> layouts;
    layouts.insert(this, new AnchorLayout(table_.canvas, this));

    // Names are matched only here, while building; the page then holds the
    // controls by typed pointers. The page's static_assert on tableProblem()
    // has made sure each name is there and of the right kind.
    const std::span<const ControlRow> rows = table_.controls;
    std::vector<QWidget*> controls;  // every control, in table order
    const auto built = [&](const char* name) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (std::strcmp(rows[i].name, name) == 0)
                return controls[i];
        }
        return static_cast<QWidget*>(nullptr);
    };
    for (const ControlRow& row : rows) {
        QWidget* parent = row.parent ? built(row.parent) : this;
        QWidget* widget = make(row, parent);
        widget->setObjectName(QString::fromUtf8(row.name));
        if (row.accessibleName)
            widget->setAccessibleName(QString::fromUtf8(row.accessibleName));
        // A screen reader says a list's label before its item; the label takes the
        // control's name, which says more than "STOP" or "DATA FRAME".
        if (row.kind == ControlKind::DropDown || row.kind == ControlKind::SpinBox) {
            auto* label = qobject_cast<TextLabel*>(controls.back());
            label->setBuddy(widget);
            label->setAccessibleName(widget->accessibleName());
        }
        controls.push_back(widget);

        const bool sizedToText = row.kind == ControlKind::TitleLabel || row.kind == ControlKind::FieldLabel
                                 || row.kind == ControlKind::HintLabel;
        layouts.value(parent)->place(widget, row.rect, row.anchor, sizedToText ? Sizing::ToContent : Sizing::Fixed);
        if (row.kind == ControlKind::Panel)
            layouts.insert(widget, new AnchorLayout(row.rect.size(), widget));

        if (row.kind == ControlKind::HintLabel || (row.flags & (HiddenAtStart | NeverShown)))
            widget->hide();
        if (row.flags & NeverShown)
            widget->setFocusPolicy(Qt::NoFocus);
        bind(row, widget);
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].hintOf)
            continue;
        const auto boxRow = std::find_if(rows.begin(), rows.end(), [&](const ControlRow& row) {
            return std::strcmp(row.name, rows[i].hintOf) == 0;
        });
        auto* box = qobject_cast<UnderlineTextBox*>(controls[boxRow - rows.begin()]);
        auto* hint = qobject_cast<TextLabel*>(controls[i]);
        leaveBoxes_.push_back({&*boxRow, box, hint});
        box->installEventFilter(this);
        box->setHintLabel(hint);
    }
    // The load step's order: by the place a row gives, then in table order.
    std::sort(leaveBoxes_.begin(), leaveBoxes_.end(), [&](const LeaveBox& a, const LeaveBox& b) {
        return std::pair(a.row->loadPlace, a.row - rows.data()) < std::pair(b.row->loadPlace, b.row - rows.data());
    });
    if (switch_)
        connect(switch_, &ToggleSwitch::toggled, this, &SettingsPage::applySwitchRule);
    setTabOrder(controls);

    // Made last, so it lies above every control; its place covers none.
    auto* statusLabel =
        new StatusLabel({}, Style::font(Style::Face::YaHeiLight, Style::pageStatusPoints), Style::pageStatusDone, this);
    statusLabel->setObjectName(QStringLiteral("saveStatusL"));
    statusLabel->setWordWrap(true);
    statusLabel->setAlignment(table_.status.alignment);
    layouts.value(this)->place(statusLabel, table_.status.rect, table_.status.anchor);
    status_ = new PageStatus(statusLabel, this);
    wait_ = std::make_unique<PageWait>(*status_, std::move(controls), back);
}

// What the page keeps of one control: its part in the switch rule, SAVE, back
// and its record field.
void SettingsPage::bind(const ControlRow& row, QWidget* widget)
{
    if (row.flags & HiddenBySwitch)
        hiddenBySwitch_ = widget;
    if (row.flags & ShownBySwitch)
        shownBySwitch_ = widget;
    switch (row.kind) {
    case ControlKind::BackArrow:
        back = qobject_cast<ImageButton*>(widget);
        break;
    case ControlKind::Button:
        connect(qobject_cast<ActionButton*>(widget), &ActionButton::clicked, this, &SettingsPage::saveDataBtn_Click);
        break;
    case ControlKind::Switch:
        switch_ = qobject_cast<ToggleSwitch*>(widget);
        break;
    default:
        break;
    }
    if (row.field.rule == FieldRule::None)
        return;
    switch (row.kind) {
    case ControlKind::TextBox: {
        auto* box = qobject_cast<UnderlineTextBox*>(widget);
        boundFields_.push_back({row.field, box});
        connect(box, &QLineEdit::textChanged, this, &SettingsPage::valueChanged);
        return;
    }
    case ControlKind::Switch:
        boundFields_.push_back({row.field, switch_});
        connect(switch_, &ToggleSwitch::toggled, this, &SettingsPage::valueChanged);
        return;
    case ControlKind::SpinBox: {
        auto* spin = qobject_cast<SpinBox*>(widget);
        boundFields_.push_back({row.field, spin});
        connect(spin, &QSpinBox::valueChanged, this, &SettingsPage::valueChanged);
        return;
    }
    case ControlKind::DropDown: {
        auto* list = qobject_cast<DropDownList*>(widget);
        boundFields_.push_back({row.field, list});
        connect(list, &QComboBox::currentIndexChanged, this, &SettingsPage::valueChanged);
        return;
    }
    default:
        return;
    }
}

QWidget* SettingsPage::make(const ControlRow& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case ControlKind::BackArrow:
        return new ImageButton(text, parent);
    case ControlKind::Picture:
        return new Picture(text, parent);
    case ControlKind::TitleLabel:
        return makeLabel(row, Style::font(Style::Face::YaHeiLight, 12), Style::secondaryText, parent);
    case ControlKind::FieldLabel:
        return makeLabel(row, Style::font(Style::Face::YaHeiLight, 12), Style::fieldLabel, parent);
    case ControlKind::HintLabel: {
        TextLabel* hint = makeLabel(row, Style::font(Style::Face::JhengHeiUILight, 9), Style::secondaryText, parent);
        // It lies over its box: clicks and the mouse belong to the box beneath.
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        return hint;
    }
    case ControlKind::TextBox: {
        auto* box = new UnderlineTextBox(text, parent);
        box->setMasked(row.flags & Masked);
        // No maximum length: Qt's default of 32767 would cut a longer stored
        // text on load, and the next SAVE would store it cut.
        box->setMaxLength(std::numeric_limits<int>::max());
        return box;
    }
    case ControlKind::Button:
        return new ActionButton(text, QStringLiteral(":/icons/save.svg"), QSize(20, 20), parent);
    case ControlKind::Switch:
        return new ToggleSwitch(parent);
    case ControlKind::Panel:
        return new QWidget(parent);
    case ControlKind::DropDown: {
        auto* list = new DropDownList(parent);
        for (const char* item : row.items)
            list->addItem(QString::fromUtf8(item));
        list->setCurrentIndex(row.initialIndex);
        return list;
    }
    case ControlKind::SpinBox: {
        auto* spin = new SpinBox(parent);
        spin->setRange(row.minimum, row.maximum);
        spin->setValue(row.initialValue);
        return spin;
    }
    }
    Q_UNREACHABLE();
}

// The controls with a tab place, chained in the order of their places.
void SettingsPage::setTabOrder(const std::vector<QWidget*>& built)
{
    std::vector<std::pair<int, QWidget*>> placed;
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (table_.controls[i].tabPlace != 0)
            placed.emplace_back(table_.controls[i].tabPlace, built[i]);
    }
    std::sort(placed.begin(), placed.end());
    for (std::size_t i = 1; i < placed.size(); ++i)
        QWidget::setTabOrder(placed[i - 1].second, placed[i].second);
}

}  // namespace Kelvaron
