// SPDX-License-Identifier: MIT
// The real program asked for its help and its version on a console with no
// display at all: it answers on standard output and exits 0, without
// starting the toolkit's window system (which would abort for want of one).
// Asked to open its window there, it says in one line what it needs and exits 1.
#include <QProcess>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void windowWithoutADisplaySaysWhatItNeeds();
};

namespace {

QProcessEnvironment consoleWithoutDisplay()
{
    QProcessEnvironment console = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        console.remove(name);
    return console;
}

}  // namespace

void CommandLineTest::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");  // the start of standard output
    const QByteArray usage = "usage: kelvaron [--help] [--version]\n";
    const QByteArray version = "kelvaron (Kelvaron Config) " KELVARON_VERSION "\n";
    QTest::newRow("help") << QStringList{"--help"} << usage;
    QTest::newRow("version") << QStringList{"--version"} << version;
    QTest::newRow("after an ignored argument") << QStringList{"settings", "--version"} << version;
    QTest::newRow("after a toolkit option") << QStringList{"-platform", "xcb", "--help"} << usage;
}

void CommandLineTest::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QProcess program;
    program.setProcessEnvironment(consoleWithoutDisplay());
    program.start(QString::fromLocal8Bit(KELVARON_PROGRAM), arguments);
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(10000));
    const QByteArray stdErr = program.readAllStandardError();
    QVERIFY2(stdErr.isEmpty(), stdErr.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QByteArray stdOut = program.readAllStandardOutput();
    QVERIFY2(stdOut.startsWith(out), stdOut.constData());
}

void CommandLineTest::windowWithoutADisplaySaysWhatItNeeds()
{
    QProcess program;
    program.setProcessEnvironment(consoleWithoutDisplay());
    program.start(QString::fromLocal8Bit(KELVARON_PROGRAM), QStringList{});
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(),
             QByteArray("kelvaron: no display could be opened; start it in a graphical session (X11 or Wayland)\n"));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
