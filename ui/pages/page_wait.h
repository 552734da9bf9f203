// SPDX-License-Identifier: MIT
// A settings page's load or save while it waits for the keychain or the
// store. A keychain that holds its key, and a file no one else holds, answer
// within a few event-loop turns; only a longer wait is shown (LOADING... or
// SAVING... in the page's status place), so the page does not flicker at
// every opening and every SAVE.
//
//   wait.start(PageWait::Work::Save);   // SAVE pressed
//   ...                                 // the store's answer, on the window's thread:
//   wait.stop();
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

namespace Kelvaron {

class InputHold;
class PageStatus;

class PageWait {
public:
    enum class Work { Nothing, Load, Save };

    // A wait on the keychain or the store shorter than this is not shown.
    static constexpr std::chrono::milliseconds shownAfter{150};

    // controls: every control of the page, which take no input while a load
    // waits and are disabled once the wait shows; `back`, one of them, stays
    // open to input and enabled.
    PageWait(PageStatus& status, std::vector<QWidget*> controls, QWidget* back);
    ~PageWait();
    PageWait(const PageWait&) = delete;
    PageWait& operator=(const PageWait&) = delete;

    void start(Work work);
    void stop();
    bool working() const { return work_ != Work::Nothing; }
    Work work() const { return work_; }

private:
    void show();
    void enableControls();

    PageStatus& status_;
    std::vector<QWidget*> controls_;
    QWidget* back_;
    Work work_ = Work::Nothing;
    QTimer shownTimer_;                     // shows a wait that lasts
    std::unique_ptr<InputHold> inputHold_;  // while a load waits
    // The control that had the focus before the wait disabled it, and where
    // the focus went then: it comes back unless the technician moved it.
    QPointer<QWidget> focusBefore_, focusDuring_;
};

}  // namespace Kelvaron
