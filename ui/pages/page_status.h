// SPDX-License-Identifier: MIT
// The status place of a settings page, beside or below SAVE: what SAVE or the
// load did. "SAVED" goes again after a short while; a problem stays until the
// next SAVE or until the page is left; a wait stays until its answer comes.
//
//   status->showBusy("SAVING...");
//   status->showDone("SAVED");                         // for savedShownFor
//   status->showProblem("NOT SAVED: " + reason);
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QColor;

namespace Kelvaron {

class TextLabel;

class PageStatus : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, Busy, Done, Problem };

    static constexpr std::chrono::milliseconds savedShownFor{2000};

    // label: the page's status label, in the place the page's table gives it.
    PageStatus(TextLabel* label, QObject* parent);

    void showBusy(const QString& text);
    // The same, painted at once: for a wait that holds the window's thread.
    void showBusyNow(const QString& text);
    void showDone(const QString& text);
    void showProblem(const QString& text);
    void clear();

    Kind kind() const { return kind_; }

private:
    void show(Kind kind, const QString& text, const QColor& colour);
    QFont fittingFont(const QString& text) const;

    TextLabel* label_;
    QFont font_;  // the place's own; a long text is set smaller
    QTimer doneTimer_;
    Kind kind_ = Kind::None;
};

}  // namespace Kelvaron
