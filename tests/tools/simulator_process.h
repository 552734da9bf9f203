// SPDX-License-Identifier: MIT
// The device simulator as a child process: started with its options, the
// port path read from its first output line, stopped when the object goes.
// It runs with a runtime directory of its own (XDG_RUNTIME_DIR), so its
// announcement never reaches the user's real port list.
#pragma once

#include "support/temp_dir.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace Kelvaron::LinkTest {

class SimulatorProcess {
public:
    enum class RuntimeDir {
        Own,     // a fresh temporary directory
        Caller,  // the test's XDG_RUNTIME_DIR, as it is
        None,    // no runtime directory at all: XDG_RUNTIME_DIR unset and no /run/user/<uid>
    };

    explicit SimulatorProcess(const QStringList& options = {}, RuntimeDir runtime = RuntimeDir::Own)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString program = QString::fromLocal8Bit(KELVARON_DEVICE_SIMULATOR);
        QStringList arguments = options;
        if (runtime == RuntimeDir::Own) {
            environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeDir_.path().string()));
        } else if (runtime == RuntimeDir::None) {
            environment.remove("XDG_RUNTIME_DIR");
            // A desktop login has /run/user/<uid>, which the simulator falls
            // back to. It then runs in namespaces of its own where /run/user is
            // empty, as on a machine without a login session; the same process
            // (unshare and sh exec it), so its pid and standard input stay.
            if (std::filesystem::exists("/run/user/" + std::to_string(::getuid()))) {
                const QString hideRunUser = R"(mount -t tmpfs none /run/user && exec "$0" "$@")";
                arguments = QStringList{"--user", "--map-root-user", "--mount", "--", "sh", "-c", hideRunUser, program}
                            + options;
                program = "unshare";
            }
        }
        process_.setProcessEnvironment(environment);
        process_.start(program, arguments);
        if (!process_.waitForStarted() || !process_.waitForReadyRead(5000))
            qFatal("the device simulator did not start");
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimulatorProcess() { stop(); }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const QString& path() const { return path_; }
    qint64 pid() const { return process_.processId(); }

    // Its own runtime directory (RuntimeDir::Own).
    const std::filesystem::path& runtimeDir() const { return runtimeDir_.path(); }

    // What the simulator said about the documents it read (its log).
    QString log()
    {
        log_ += QString::fromUtf8(process_.readAllStandardError());
        return log_;
    }

    // The device vanishes: closing its standard input ends the simulator,
    // which closes the pseudo-terminal.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished();
    }

    // Stopped by a signal, as Ctrl-C or a session's end would.
    void interrupt(int signal)
    {
        ::kill(static_cast<pid_t>(process_.processId()), signal);
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished();
    }

    const QProcess& process() const { return process_; }

private:
    Test::TemporaryDirectory runtimeDir_{"kelvaron-runtime"};
    QProcess process_;
    QString path_;
    QString log_;
};

}  // namespace Kelvaron::LinkTest
