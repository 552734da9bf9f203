// SPDX-License-Identifier: MIT
// Another program holds settings.db (in the working directory): the sqlite3
// shell in a process of its own, inside BEGIN EXCLUSIVE until release() or
// its end.
#pragma once

#include <QProcess>
#include <QtGlobal>

namespace Kelvaron::Test {

class LockHolder {
public:
    LockHolder()
    {
        shell_.start("sqlite3", {"settings.db"});
        if (!shell_.waitForStarted())
            qFatal("the sqlite3 shell did not start");
        shell_.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        while (!shell_.readAllStandardOutput().contains("held"))
            if (!shell_.waitForReadyRead(10000))
                qFatal("the sqlite3 shell did not take the lock");
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void release()
    {
        if (shell_.state() == QProcess::NotRunning)
            return;
        shell_.write("COMMIT;\n.quit\n");
        shell_.closeWriteChannel();
        shell_.waitForFinished(10000);
    }

private:
    QProcess shell_;
};

}  // namespace Kelvaron::Test
