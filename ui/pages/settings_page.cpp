// SPDX-License-Identifier: MIT
#include "ui/pages/settings_page.h"

#include "store/diagnostics.h"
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
#include "ui/pages/integer_rule.h"
#include "ui/pages/keychain_wait.h"
#include "ui/pages/page_status.h"
#include "ui/pages/text_rule.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHash>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace Kelvaron {

namespace {

const QString savingText = QStringLiteral("SAVING...");
const QString loadingText = QStringLiteral("LOADING...");

TextLabel* makeLabel(const ControlRow& row, const QFont& font, const QColor& colour, QWidget* parent)
{
    return new TextLabel(QString::fromUtf8(row.text), font, colour, parent);
}

}  // namespace

SettingsPage::SettingsPage(const PageTable& table, QWidget* parent) : QWidget(parent), table_(table)
{
    setObjectName(QString::fromUtf8(table.name));
    setAccessibleName(QString::fromUtf8(table.accessibleName));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Style::background);
    setPalette(palette);
    build();
}

void SettingsPage::build()
{
    QHash<QWidget*, AnchorLayout*> layouts;
    layouts.insert(this, new AnchorLayout(table_.canvas, this));

    // Names are matched only here, while building; the page then holds the
    // controls by typed pointers. The page's static_assert on tableProblem()
    // has made sure each name is there and of the right kind.
    const std::span<const ControlRow> rows = table_.controls;
    const auto built = [&](const char* name) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (std::strcmp(rows[i].name, name) == 0)
                return controls_[i];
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
            auto* label = qobject_cast<TextLabel*>(controls_.back());
            label->setBuddy(widget);
            label->setAccessibleName(widget->accessibleName());
        }
        controls_.push_back(widget);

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
        auto* box = qobject_cast<UnderlineTextBox*>(controls_[boxRow - rows.begin()]);
        auto* hint = qobject_cast<TextLabel*>(controls_[i]);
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
    setTabOrder(controls_);

    // Made last, so it lies above every control; its place covers none.
    auto* statusLabel =
        new StatusLabel({}, Style::font(Style::Face::YaHeiLight, Style::pageStatusPoints), Style::pageStatusDone, this);
    statusLabel->setObjectName(QStringLiteral("saveStatusL"));
    statusLabel->setWordWrap(true);
    statusLabel->setAlignment(table_.status.alignment);
    layouts.value(this)->place(statusLabel, table_.status.rect, table_.status.anchor);
    status_ = new PageStatus(statusLabel, this);

    busyTimer_.setSingleShot(true);
    busyTimer_.setInterval(waitShownAfter);
    connect(&busyTimer_, &QTimer::timeout, this, &SettingsPage::showWaiting);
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
    case ControlKind::TextBox:
        boundFields_.push_back({row.field, qobject_cast<UnderlineTextBox*>(widget)});
        return;
    case ControlKind::Switch:
        boundFields_.push_back({row.field, switch_});
        return;
    case ControlKind::SpinBox:
        boundFields_.push_back({row.field, qobject_cast<SpinBox*>(widget)});
        return;
    case ControlKind::DropDown:
        boundFields_.push_back({row.field, qobject_cast<DropDownList*>(widget)});
        return;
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

void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        firstShown();
    }
}

// The leave rule runs when the focus moves elsewhere on the page, not when the
// whole window loses it or a context menu opens over the box.
bool SettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (const LeaveBox& box : leaveBoxes_) {
                if (box.box == watched)
                    applyLeaveRule(box);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Leaving the page ends what its status place says; a wait goes on.
void SettingsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && status_->kind() != PageStatus::Kind::Busy)
        status_->clear();
}

void SettingsPage::loadStep()
{
    if (!loadOpensPassphrase()) {
        runLoad();
        return;
    }
    startWaiting(Waiting::Load);
    runWithSealKey(KeyUse::Open, this, [this] {
        stopWaiting();
        runLoad();
    });
}

void SettingsPage::runLoad()
{
    const PageMessages& messages = table_.messages;
    const LoadReport report = loadRecord();
    const bool loaded = report.outcome == LoadOutcome::Loaded;
    if (!loaded)
        writeDiagnostic(stderr, {messages.loadFailed});
    if (fieldsWereRead(report)) {
        if (loaded && table_.loadedLine == LoadedLine::BeforeLeaveRules)
            writeDiagnostic(stdout, {messages.loaded});
        for (const LeaveBox& box : leaveBoxes_)
            applyLeaveRule(box);
        if (loaded && table_.loadedLine == LoadedLine::AfterLeaveRules)
            writeDiagnostic(stdout, {messages.loaded});
    }
    // An absent record is a fresh start, nothing to tell; a failed one is.
    if (report.outcome == LoadOutcome::Failed)
        showLoadProblem(report);
}

void SettingsPage::showLoadProblem(const LoadReport& report)
{
    status_->showProblem(QStringLiteral("SETTINGS NOT READ: ") + QString::fromStdString(report.reason));
}

void SettingsPage::saveDataBtn_Click()
{
    // One save at a time, and none before the load has shown the record.
    if (waiting_ != Waiting::Nothing)
        return;
    // A spin box still holding typed text that is out of its range shows one
    // value and holds another; settle it first, so what is stored is what shows.
    for (auto* spin : findChildren<SpinBox*>())
        spin->interpretText();
    PendingSave pending = takeSave();
    // The tables are static, so the lines can be written after the page is gone.
    auto save = [messages = &table_.messages, run = std::move(pending.run)] {
        SaveReport report = run();
        if (report.saved)
            writeDiagnostic(stdout, {messages->saved});
        else
            writeDiagnostic(stderr, {messages->saveFailed});
        return report;
    };
    if (!pending.sealsPassphrase) {
        // The store may wait a few seconds for another program's lock, on
        // this thread: the page says it is saving before that can begin.
        status_->showBusyNow(savingText);
        finishSave(save());
        return;
    }
    startWaiting(Waiting::Save);
    // SAVE was pressed on what the page showed: leaving the page meanwhile does
    // not cancel it, only its result has nowhere to be shown.
    QPointer<SettingsPage> page(this);
    runWithSealKey(KeyUse::Seal, QCoreApplication::instance(), [page, save] {
        if (page) {
            page->stopWaiting();
            page->status_->showBusyNow(savingText);  // a lock may still hold it
        }
        const SaveReport report = save();
        if (page)
            page->finishSave(report);
    });
}

// A save that found another program's row, or wrote its own, makes that row
// the one the next SAVE expects: after "changed by another window" a second
// SAVE replaces it. A save that failed otherwise keeps the expectation.
void SettingsPage::finishSave(const SaveReport& report)
{
    if (report.stored)
        storedRow_ = report.stored;
    showSaveResult(report);
}

void SettingsPage::showSaveResult(const SaveReport& report)
{
    if (report.saved)
        status_->showDone(QStringLiteral("SAVED"));
    else if (report.changedElsewhere)
        status_->showProblem(QStringLiteral("NOT SAVED: ") + QString::fromUtf8(table_.interfaceName)
                             + QStringLiteral(" was changed by another window since this page opened. Open the page "
                                              "again to see the stored values, or press SAVE again to replace them."));
    else
        status_->showProblem(QStringLiteral("NOT SAVED: ") + QString::fromStdString(report.reason));
}

// A keychain that holds its key answers within an event-loop turn; only a
// longer wait is shown, so the page does not flicker at every opening.
void SettingsPage::startWaiting(Waiting what)
{
    waiting_ = what;
    busyTimer_.start();
}

// While the load waits, the controls keep their start values and take no
// edits that the load would overwrite; `back` still works. While a save
// waits, the page stays editable: the save holds what was shown at SAVE.
void SettingsPage::showWaiting()
{
    if (waiting_ == Waiting::Load) {
        for (QWidget* widget : controls_)
            widget->setEnabled(widget == back);
    }
    status_->showBusy(waiting_ == Waiting::Load ? loadingText : savingText);
}

void SettingsPage::stopWaiting()
{
    if (!busyTimer_.isActive()) {
        for (QWidget* widget : controls_)
            widget->setEnabled(true);
        status_->clear();
    }
    busyTimer_.stop();
    waiting_ = Waiting::Nothing;
}

void SettingsPage::leaveRule(const char* box)
{
    for (const LeaveBox& leaveBox : leaveBoxes_) {
        if (leaveBox.row->name == box) {
            applyLeaveRule(leaveBox);
            return;
        }
    }
    Q_ASSERT_X(false, "SettingsPage::leaveRule", "no hinted box of that name");
}

void SettingsPage::applyLeaveRule(const LeaveBox& box)
{
    if (box.row->leaveNote)
        writeDiagnostic(stdout, {box.row->leaveNote});
    box.hint->setVisible(!box.box->text().isEmpty());
    box.box->setWarning(valueWarning(box.row->check, box.box->text()));
}

void SettingsPage::applySwitchRule()
{
    const bool on = switch_->isChecked();
    if (hiddenBySwitch_)
        hiddenBySwitch_->setVisible(!on);
    if (shownBySwitch_)
        shownBySwitch_->setVisible(on);
}

namespace {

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

void SettingsPage::showValue(const BoundField& field, const FieldValue& value)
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
    case FieldRule::SpinValue:
        std::get<SpinBox*>(field.control)->setValue(std::get<std::int32_t>(value));  // clamps to its range
        return;
    case FieldRule::ListDecimal: {
        const QString decimal = QString::number(std::get<std::int32_t>(value));
        selectFirstItem(std::get<DropDownList*>(field.control), [&](const QString& item) { return item == decimal; });
        return;
    }
    case FieldRule::ListText: {
        const std::string& stored = std::get<std::string>(value);
        selectFirstItem(std::get<DropDownList*>(field.control),
                        [&](const QString& item) { return textToRecord(item) == stored; });
        return;
    }
    case FieldRule::ListNumber: {
        const std::int32_t stored = std::get<std::int32_t>(value);
        selectFirstItem(std::get<DropDownList*>(field.control),
                        [&](const QString& item) { return integerRule(textToRecord(item)) == stored; });
        return;
    }
    }
}

FieldValue SettingsPage::takeValue(const BoundField& field) const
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
    case FieldRule::ListText:
        return textToRecord(std::get<DropDownList*>(field.control)->currentText());
    }
    Q_UNREACHABLE();
}

}  // namespace Kelvaron
