// SPDX-License-Identifier: MIT
// The Wi-Fi passphrase through the real window: typed on the Wi-Fi page and
// saved, loaded again, sent with CONFIGURE. The device gets it; no file of the
// working or the data directory, neither output stream (the SENT log
// included) and no diagnostic holds it in plain, and the key file is private.
#include "canary.h"
#include "secret_scan.h"

#include "link/link_window.h"
#include "link/pty_pair.h"
#include "support/std_capture.h"
#include "support/store_settled.h"

#include <QLineEdit>
#include <QtTest>

#include <cstdlib>

using namespace Kelvaron;
using namespace Kelvaron::LinkTest;
using Kelvaron::Test::kCanaryPassphrase;

class SecretsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void passphraseOnlyReachesTheDevice();
};

void SecretsWindowTest::passphraseOnlyReachesTheDevice()
{
    const QByteArray canary = QByteArray::fromStdString(kCanaryPassphrase);
    PtyPair device;
    QByteArray out, err, wire;
    std::vector<std::string> inWorkingDirectory;
    {
        Test::StreamCapture outCapture(stdout), errCapture(stderr);
        LinkWindow w({device.path()});
        storeWorkedExample("Workshop", "");  // every other table, and an empty passphrase first

        for (int round = 0; round < 2; ++round) {  // a second opening loads the sealed passphrase
            w.find<QAbstractButton>("wifiBtn")->click();
            QVERIFY(Test::storeSettled());  // the page has loaded
            auto* password = w.find<QLineEdit>("password");
            QTRY_VERIFY(password->isVisible());
            if (round == 0) {
                password->clear();
                QTest::keyClicks(password, QString::fromStdString(kCanaryPassphrase));
                w.find<QAbstractButton>("saveDataBtn")->click();
                QVERIFY(Test::storeSettled());  // and saved
            } else {
                QCOMPARE(password->text(), QString::fromStdString(kCanaryPassphrase));
            }
            w.find<QAbstractButton>("back")->click();
        }

        w.select(device.path());
        QTRY_VERIFY(w.connected());
        w.pressConfigure();
        wire = device.received(700);
        inWorkingDirectory = Test::filesHolding(QDir::currentPath().toStdString(), kCanaryPassphrase);
        out = outCapture.text();
        err = errCapture.text();
    }
    QVERIFY2(wire.contains("\"password\": \"" + canary + "\""), wire.constData());
    QVERIFY2(out.contains("\"password\": \"********\""), out.constData());
    QVERIFY(!out.contains(canary));
    QVERIFY(!err.contains(canary));

    const std::string home = std::getenv("HOME");
    const std::string data = std::getenv("XDG_DATA_HOME");
    QCOMPARE(inWorkingDirectory, std::vector<std::string>{});
    QCOMPARE(Test::filesHolding(home, kCanaryPassphrase), std::vector<std::string>{});
    QCOMPARE(Test::filesHolding(data, kCanaryPassphrase), std::vector<std::string>{});
    QCOMPARE(Test::keyFilesNotPrivate(home), std::vector<std::string>{});
}

QTEST_MAIN(SecretsWindowTest)
#include "secrets_window_test.moc"
