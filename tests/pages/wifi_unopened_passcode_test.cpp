// SPDX-License-Identifier: MIT
// A Wi-Fi row whose sealed passcode cannot be opened on this computer (a
// settings.db copied from another account, a keychain that is gone): the page
// shows every other field, leaves the passcode box empty and says why. SAVE
// with the box still empty keeps the sealed value byte for byte and saves the
// other fields; a typed passcode replaces it.
#include "page_test_support.h"

#include "store/passphrase_seal.h"
#include "store/settings_store.h"
#include "support/raw_database.h"
#include "ui/controls/text_label.h"
#include "ui/look/design_units.h"
#include "ui/look/style.h"
#include "ui/pages/page_status.h"
#include "ui/pages/wifi_settings_page.h"

#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

using namespace Kelvaron;
using namespace Kelvaron::Test;

namespace {

const WiFiConfig stored{"10.1.1.1",           "255.0.0.0", "",         "1.1.1.1", " my net ",
                        "Copper-Meadow-2207", false,       "server:1", 8080};

std::string passwordColumn() { return RawDatabase("settings.db").value("SELECT password FROM wifi_config;"); }

QString textOf(QWidget& page, const char* box) { return page.findChild<QLineEdit*>(box)->text(); }

}  // namespace

class WiFiUnopenedPasscodeTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<TemporaryWorkingDirectory>();
        QVERIFY(saveWiFiConfig("settings.db", stored));
    }
    void cleanup() { dir_.reset(); }

    // Sealed with a key this computer does not have, or by a source that is not here.
    void otherFieldsShownBoxEmpty_data()
    {
        QTest::addColumn<QByteArray>("column");
        QTest::newRow("another account's key file")
            << QByteArray::fromStdString(sealWithKey(stored.password, "file", SecretKey::random()));
        QTest::newRow("a keychain that is not here")
            << QByteArray::fromStdString(sealWithKey(stored.password, "keychain", SecretKey::random()));
    }
    void otherFieldsShownBoxEmpty()
    {
        QFETCH(QByteArray, column);
        RawDatabase("settings.db").execWithText("UPDATE wifi_config SET password = ?;", column.toStdString());
        WiFiConfig record;
        const LoadReport report = loadWiFiConfigReported("settings.db", record, true);
        QVERIFY(report.passphraseUnopened);

        WiFisettingsPage page;
        const Output output = outputOf([&] { showAsOpened(page); });
        QCOMPARE(textOf(page, "ipAddress"), QString("10.1.1.1"));
        QCOMPARE(textOf(page, "subnetmask"), QString("255.0.0.0"));
        QCOMPARE(textOf(page, "dns"), QString("1.1.1.1"));
        QCOMPARE(textOf(page, "ssid"), QString(" my net "));
        QCOMPARE(textOf(page, "endPoint"), QString("server:1"));
        QCOMPARE(textOf(page, "port"), QString("8080"));
        QCOMPARE(textOf(page, "password"), QString());
        QVERIFY(page.findChild<QLabel*>("ssidL")->isVisible());
        QVERIFY(page.findChild<QLabel*>("passcodeL")->isHidden());
        QVERIFY2(output.err.endsWith("Failed to load WiFi config.\n"), output.err);
        QCOMPARE(output.out, QByteArray());

        QLabel* status = statusOf(page);
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), "PASSCODE NOT READ: " + QString::fromStdString(report.reason)
                                     + " Left empty, SAVE keeps the stored passcode.");
        QCOMPARE(status->palette().color(QPalette::WindowText), Style::pageStatusProblem);
        QVERIFY(!status->text().contains(QString::fromStdString(stored.password)));
        // Whole in its place, wrapped and set smaller where it must be, at this run's scale.
        const QRect needed =
            QFontMetrics(status->font())
                .boundingRect(QRect(0, 0, status->width(), QWIDGETSIZE_MAX), Qt::TextWordWrap, status->text());
        QVERIFY2(needed.width() <= status->width() && needed.height() <= status->height(),
                 qPrintable(QString("%1 x %2 needed in %3 x %4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(status->width())
                                .arg(status->height())));
    }

    // A reason longer than the place is set smaller until it fits whole;
    // a short one keeps the place's own size.
    void longReasonFitsItsPlace()
    {
        const QFont own = Style::font(Style::Face::YaHeiLight, 9);
        TextLabel label(QString(), own, Style::pageStatusProblem);
        label.setWordWrap(true);
        label.resize(dipSize(220, 160));
        PageStatus status(&label, nullptr);
        const QString reason = "PASSCODE NOT READ: The stored Wi-Fi passcode cannot be opened on this computer "
                               "(the stored value does not open with the file key, which another account made "
                               "for a copy of this settings file). Enter the passcode again and save. Left "
                               "empty, SAVE keeps the stored passcode.";
        QVERIFY(QFontMetrics(own)
                    .boundingRect(QRect(0, 0, label.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap, reason)
                    .height()
                > label.height());  // the case this is about
        status.showProblem(reason);
        QCOMPARE(label.text(), reason);
        const QRect needed = QFontMetrics(label.font())
                                 .boundingRect(QRect(0, 0, label.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap, reason);
        QVERIFY2(needed.height() <= label.height(), qPrintable(QString::number(needed.height())));
        QVERIFY(label.font().pointSizeF() < own.pointSizeF());
        status.showDone("SAVED");
        QCOMPARE(label.font().pointSizeF(), own.pointSizeF());
    }

    void emptyBoxKeepsSealedValue()
    {
        const std::string foreign = sealWithKey(stored.password, "file", SecretKey::random());
        RawDatabase("settings.db").execWithText("UPDATE wifi_config SET password = ?;", foreign);
        WiFisettingsPage page;
        showAsOpened(page);
        typeAndLeave(page, "ssid", "Workshop");
        typeAndLeave(page, "port", "9090");
        const Output output = outputOf([&] { clickSave(page); });

        QCOMPARE(output.out, QByteArray("WiFi config saved successfully.\n"));
        QCOMPARE(passwordColumn(), foreign);
        QCOMPARE(readRow("wifi_config", {"ssid", "port", "ip_address"}), QStringList({"Workshop", "9090", "10.1.1.1"}));
        QCOMPARE(statusOf(page)->text(), QString("SAVED, STORED PASSCODE KEPT"));
        QCOMPARE(statusOf(page)->palette().color(QPalette::WindowText), Style::pageStatusDone);

        // Saved again, still with the box empty: still kept.
        clickSave(page);
        QCOMPARE(passwordColumn(), foreign);
    }

    void typedPasscodeReplacesIt()
    {
        RawDatabase("settings.db")
            .execWithText("UPDATE wifi_config SET password = ?;", sealWithKey("old", "file", SecretKey::random()));
        {
            WiFisettingsPage page;
            showAsOpened(page);
            typeAndLeave(page, "password", "New-Passcode 1");
            clickSave(page);
            QCOMPARE(statusOf(page)->text(), QString("SAVED"));
            WiFiConfig record;
            QVERIFY(loadWiFiConfig("settings.db", record, true));
            QCOMPARE(record.password, std::string("New-Passcode 1"));
            QCOMPARE(record.ssid, stored.ssid);

            // The typed passcode is the stored one now: an emptied box saves empty.
            typeAndLeave(page, "password", "");
            clickSave(page);
            QVERIFY(loadWiFiConfig("settings.db", record, true));
            QCOMPARE(record.password, std::string());
        }
        WiFisettingsPage reopened;
        showAsOpened(reopened);
        QVERIFY(statusOf(reopened)->isHidden());
    }

private:
    std::unique_ptr<TemporaryWorkingDirectory> dir_;
};

QTEST_MAIN(WiFiUnopenedPasscodeTest)
#include "wifi_unopened_passcode_test.moc"
