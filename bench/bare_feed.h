// SPDX-License-Identifier: MIT
// The floor of the debug page's figures: a bare QPlainTextEdit of the page's
// size, shown, fed the way a plain program would: each read of the pseudo-
// terminal's slave as it comes (a QSocketNotifier), its complete lines added
// with appendPlainText.
#pragma once

#include "bench/pty_peer.h"

#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <fcntl.h>
#include <unistd.h>

namespace Kelvaron::Bench {

class BareFeed {
public:
    BareFeed(PtyPeer& peer, QSize size) : notifier_(peer.slaveFd(), QSocketNotifier::Read)
    {
        fcntl(peer.slaveFd(), F_SETFL, fcntl(peer.slaveFd(), F_GETFL) | O_NONBLOCK);
        edit.resize(size);
        edit.setReadOnly(true);
        QObject::connect(&notifier_, &QSocketNotifier::activated, &edit, [this, fd = peer.slaveFd()] {
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            partial_ += QString::fromLatin1(buffer, n);
            const qsizetype end = partial_.lastIndexOf('\n');
            if (end < 0)
                return;
            edit.appendPlainText(partial_.left(end));
            partial_.remove(0, end + 1);
        });
    }
    void show() { edit.show(); }
    void hide() { edit.hide(); }
    bool endsWith(const QString& line) const { return edit.document()->lastBlock().text() == line; }

    QPlainTextEdit edit;

private:
    QSocketNotifier notifier_;
    QString partial_;
};

}  // namespace Kelvaron::Bench
