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
#include "ui/pages/field_meaning.h"
#include "ui/pages/integer_rule.h"
#include "ui/pages/keychain_wait.h"
#include "ui/pages/page_status.h"
#include "ui/pages/text_rule.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPalette>
#include <QPointer>

#include <cstdio>
#include <limits>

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

    for (const ControlRow& row : table_.controls) {
        QWidget* parent = row.parent ? controls_.value(QString::fromUtf8(row.parent)) : this;
        QWidget* widget = make(row, parent);
        widget->setObjectName(QString::fromUtf8(row.name));
        controls_.insert(widget->objectName(), widget);
        if (const FieldMeaning* meaning = fieldMeaning(row.name)) {
            widget->setAccessibleName(QString::fromUtf8(meaning->accessibleName));
            if (meaning->check != ValueCheck::None)
                valueCheckOfBox_.insert(widget, meaning->check);
        }

        const bool sizedToText = row.kind == ControlKind::TitleLabel || row.kind == ControlKind::FieldLabel
                                 || row.kind == ControlKind::HintLabel;
        layouts.value(parent)->place(widget, row.rect, row.anchor, sizedToText ? Sizing::ToContent : Sizing::Fixed);
        if (row.kind == ControlKind::Panel)
            layouts.insert(widget, new AnchorLayout(row.rect.size(), widget));

        if (row.kind == ControlKind::HintLabel || (row.flags & (HiddenAtStart | NeverShown)))
            widget->hide();
        if (row.flags & NeverShown)
            widget->setFocusPolicy(Qt::NoFocus);
    }

    // A screen reader says a list's label before its item; the label takes the
    // control's name, which says more than "STOP" or "DATA FRAME".
    for (const LabelRow& row : table_.fieldLabels) {
        auto* label = control<TextLabel>(row.label);
        QWidget* named = controls_.value(QString::fromUtf8(row.control));
        label->setBuddy(named);
        label->setAccessibleName(named->accessibleName());
    }
    for (const LeaveRow& rule : table_.leaveRules) {
        auto* box = control<UnderlineTextBox>(rule.box);
        leaveRuleOfBox_.insert(box, &rule);
        box->installEventFilter(this);
        box->setHintLabel(control<TextLabel>(rule.hint));
    }
    if (table_.switchRule)
        connect(control<ToggleSwitch>(table_.switchRule->toggle), &ToggleSwitch::toggled, this,
                &SettingsPage::applySwitchRule);
    connect(control<ActionButton>("saveDataBtn"), &ActionButton::clicked, this, &SettingsPage::saveDataBtn_Click);
    back = control<ImageButton>("back");
    setTabOrder();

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

void SettingsPage::setTabOrder()
{
    QWidget* previous = nullptr;
    for (const char* name : table_.tabOrder) {
        QWidget* next = controls_.value(QString::fromUtf8(name));
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// Every name and kind the tables give is checked by the page tables test, so
// the control is there.
template <class T>
T* SettingsPage::control(const char* name) const
{
    return qobject_cast<T*>(controls_.value(QString::fromUtf8(name)));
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
            if (const LeaveRow* rule = leaveRuleOfBox_.value(static_cast<QWidget*>(watched)))
                leaveRule(rule->box);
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
        for (const char* box : table_.loadLeaveOrder)
            leaveRule(box);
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
    auto* textBox = control<UnderlineTextBox>(box);
    const LeaveRow* rule = leaveRuleOfBox_.value(textBox);
    if (rule->before)
        writeDiagnostic(stdout, {rule->before});
    control<TextLabel>(rule->hint)->setVisible(!textBox->text().isEmpty());
    textBox->setWarning(valueWarning(valueCheckOfBox_.value(textBox, ValueCheck::None), textBox->text()));
}

void SettingsPage::applySwitchRule()
{
    const SwitchRule& rule = *table_.switchRule;
    const bool on = control<ToggleSwitch>(rule.toggle)->isChecked();
    controls_.value(QString::fromUtf8(rule.staticPanel))->setVisible(!on);
    control<Picture>(rule.picture)->setVisible(on);
}

void SettingsPage::selectFirstItem(const char* list, const std::function<bool(const QString&)>& matches)
{
    auto* dropDown = control<DropDownList>(list);
    for (int i = 0; i < dropDown->count(); ++i) {
        if (matches(dropDown->itemText(i))) {
            dropDown->setCurrentIndex(i);
            return;
        }
    }
}

void SettingsPage::showValue(const char* name, FieldRule rule, const FieldValue& value)
{
    // setText leaves the end of a long text in view; the beginning is what tells the value.
    const auto showText = [&](const QString& text) {
        auto* box = control<UnderlineTextBox>(name);
        box->setText(text);
        box->home(false);
    };
    switch (rule) {
    case FieldRule::Text:
        showText(textFromRecord(std::get<std::string>(value)));
        return;
    case FieldRule::Integer:
        showText(QString::number(std::get<std::int32_t>(value)));
        return;
    case FieldRule::Switch:
        control<ToggleSwitch>(name)->setChecked(std::get<bool>(value));  // runs the switch rule on a change
        return;
    case FieldRule::SpinValue:
        control<SpinBox>(name)->setValue(std::get<std::int32_t>(value));  // clamps to its range
        return;
    case FieldRule::ListDecimal: {
        const QString decimal = QString::number(std::get<std::int32_t>(value));
        selectFirstItem(name, [&](const QString& item) { return item == decimal; });
        return;
    }
    case FieldRule::ListText: {
        const std::string& stored = std::get<std::string>(value);
        selectFirstItem(name, [&](const QString& item) { return textToRecord(item) == stored; });
        return;
    }
    case FieldRule::ListNumber: {
        const std::int32_t stored = std::get<std::int32_t>(value);
        selectFirstItem(name, [&](const QString& item) { return integerRule(textToRecord(item)) == stored; });
        return;
    }
    }
}

SettingsPage::FieldValue SettingsPage::takeValue(const char* name, FieldRule rule) const
{
    switch (rule) {
    case FieldRule::Text:
        return textToRecord(control<UnderlineTextBox>(name)->text());
    case FieldRule::Integer:
        return integerRule(textToRecord(control<UnderlineTextBox>(name)->text()));
    case FieldRule::Switch:
        return control<ToggleSwitch>(name)->isChecked();
    case FieldRule::SpinValue:
        return std::int32_t(control<SpinBox>(name)->value());
    case FieldRule::ListDecimal:
    case FieldRule::ListNumber:
        return integerRule(textToRecord(control<DropDownList>(name)->currentText()));
    case FieldRule::ListText:
        return textToRecord(control<DropDownList>(name)->currentText());
    }
    Q_UNREACHABLE();
}

}  // namespace Kelvaron
