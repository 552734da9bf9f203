// SPDX-License-Identifier: MIT
// The window does not close while a SAVE is under way (waiting for the
// keychain or for another program's lock on settings.db, both bounded): a
// close asked meanwhile (the close box, the session ending) waits for the
// saves and then closes the window, unless one failed; then the window stays
// and says so, on its page or, for a page left, in the error report. While
// the close waits, the window shows that it does.
#pragma once

#include <QObject>

class QWidget;

namespace Kelvaron {

class CloseAfterSaves : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s closing for its life; a child of the window.
    // `note`, the window's, shows while a close waits.
    CloseAfterSaves(QWidget& window, QWidget& note);

    // A close is waiting for the saves under way.
    bool closeWaiting() const { return closeWaiting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveFinished(bool saved);
    void setCloseWaiting(bool waiting);

    QWidget& window_;
    QWidget& note_;
    bool closeWaiting_ = false;
};

}  // namespace Kelvaron
