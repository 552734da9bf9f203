// SPDX-License-Identifier: MIT
// Why a port could not be opened, as the red status dot's tooltip tells it.
#include "link/open_failure.h"

#include "link/pty_pair.h"
#include "link/serial_port.h"

#include <QSerialPort>
#include <QtTest>

using Kelvaron::describeOpenFailure;
using Kelvaron::OpenError;
using Kelvaron::OpenFailure;
using Kelvaron::openFailureText;

// Checks the sentence shown for a failed open, first from hand-built OpenFailure values and then
// from failures found on the machine. The table rows fix the whole wording for each combination of
// error, usable device and owning group. The other two tests get their OpenFailure from a real
// serial port and from describeOpenFailure, and pass it through the same openFailureText.
class OpenFailureTest : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void portHeldByAnotherOpener();
    void missingDevice();
};

void OpenFailureTest::text_data()
{
    // The error travels as a plain int, and text() casts it back to OpenError.
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no such port") << int(OpenError::NotFound) << false << ""
                                  << "Cannot open ttyUSB0: No such file or directory";
    QTest::newRow("not our group") << int(OpenError::PermissionDenied) << false << "dialout"
                                   << "Cannot open ttyUSB0: Permission denied. On Linux, make your user a "
                                      "member of the group that owns the port (here dialout, usually "
                                      "dialout): sudo usermod -aG dialout $USER, then log out and log in again.";
    // Only a group other than dialout shows which parts of the advice follow the device: uucp
    // appears twice, while "usually dialout" stays fixed.
    QTest::newRow("other group") << int(OpenError::PermissionDenied) << false << "uucp"
                                 << "Cannot open ttyUSB0: Permission denied. On Linux, make your user a "
                                    "member of the group that owns the port (here uucp, usually dialout): "
                                    "sudo usermod -aG uucp $USER, then log out and log in again.";
    // The error and group match the "not our group" row; the usable flag alone changes the advice.
    QTest::newRow("held elsewhere") << int(OpenError::PermissionDenied) << true << "dialout"
                                    << "Cannot open ttyUSB0: Permission denied. Another program is using the "
                                       "port; close it there and select the port again.";
}

void OpenFailureTest::text()
{
    QFETCH(int, error);
    QFETCH(bool, usable);
    QFETCH(QString, group);
    QFETCH(QString, expected);
    // The system's message is chosen here for the two errors the table uses; a row with a third
    // error would need its own message.
    const OpenFailure failure{"ttyUSB0", OpenError(error),
                              OpenError(error) == OpenError::PermissionDenied ? "Permission denied"
                                                                              : "No such file or directory",
                              usable, group};
    QCOMPARE(openFailureText(failure), expected);
}

// Another opener holds the port's lock: the port reports a permission error
// on a device file we may use.
void OpenFailureTest::portHeldByAnotherOpener()
{
    Kelvaron::LinkTest::PtyPair pty;
    // Must still be open when the second open is tried, because destroying it closes the port.
    QSerialPort holder(pty.path());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    const auto second = Kelvaron::makeSerialPort();
    QVERIFY(!second->open(pty.path()));
    QCOMPARE(second->openFailure().error, OpenError::PermissionDenied);
    // The pseudo-terminal's name varies between runs, so only the advice is compared.
    const QString text = openFailureText(second->openFailure());
    QVERIFY2(text.contains("Another program is using the port"), qPrintable(text));
}

void OpenFailureTest::missingDevice()
{
    // The device must not exist, since the call is not told whether it is usable and has to report
    // that itself. The word "gone" has to reach the text unchanged.
    const OpenFailure failure = describeOpenFailure("ttyKELVARON9", OpenError::NotFound, "gone");
    QVERIFY(!failure.deviceUsable);
    QCOMPARE(openFailureText(failure), "Cannot open ttyKELVARON9: gone");
}

QTEST_GUILESS_MAIN(OpenFailureTest)
#include "open_failure_test.moc"
