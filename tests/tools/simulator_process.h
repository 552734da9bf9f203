// The device simulator as a child process: started with its options, the
// port path read from its first output line, stopped when the object goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace Kelvaron::LinkTest {

class SimulatorProcess {
public:
    explicit SimulatorProcess(const QStringList& options = {})
    {
        process_.start(QString::fromLocal8Bit(KELVARON_DEVICE_SIMULATOR), options);
        if (!process_.waitForStarted() || !process_.waitForReadyRead(5000))
            qFatal("the device simulator did not start");
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimulatorProcess() { stop(); }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const QString& path() const { return path_; }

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

private:
    QProcess process_;
    QString path_;
    QString log_;
};

}  // namespace Kelvaron::LinkTest
