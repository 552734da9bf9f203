// SPDX-License-Identifier: MIT
// A settings.db an earlier version wrote, its Wi-Fi table without two of
// today's columns: the page shows what it holds, the two boxes empty, and says
// nothing went wrong; SAVE stores all and adds the columns.
#include "page_test_support.h"

#include "store/schema_version.h"
#include "store/settings_store.h"
#include "support/raw_database.h"
#include "ui/pages/wifi_settings_page.h"

#include <QLabel>
#include <QtTest>

using namespace Kelvaron;
using namespace Kelvaron::Test;

// Builds its old file by letting today's store code write a full row and then cutting the table
// back. The test works the page through its boxes and SAVE, then checks the outcome both in the
// raw table and through the store's own loader. "settings.db" is a relative name, so the temporary
// working directory has to exist before the first store call and outlast the page.
class EarlierFileTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<TemporaryWorkingDirectory>();
        WiFiConfig stored;
        stored.ip_address = "10.1.1.1";
        stored.ssid = "Site-North";
        stored.password = "Copper-Meadow-2207";
        stored.dhcp_enabled = true;
        QVERIFY(saveWiFiConfig("settings.db", stored));
        RawDatabase("settings.db")
            .exec("ALTER TABLE wifi_config DROP COLUMN end_point; ALTER TABLE wifi_config DROP COLUMN port;"
                  "PRAGMA application_id = 0; PRAGMA user_version = 0;");
    }
    void cleanup() { dir_.reset(); }

    void showsWhatItHoldsAndSaveAddsTheRest()
    {
        WiFisettingsPage page;
        showAsOpened(page);
        QCOMPARE(page.findChild<QLineEdit*>("ssid")->text(), QString("Site-North"));
        QCOMPARE(page.findChild<QLineEdit*>("ipAddress")->text(), QString("10.1.1.1"));
        QCOMPARE(page.findChild<QLineEdit*>("password")->text(), QString("Copper-Meadow-2207"));
        QCOMPARE(page.findChild<QLineEdit*>("endPoint")->text(), QString());
        QVERIFY2(statusOf(page)->isHidden(), qPrintable(statusOf(page)->text()));

        typeAndLeave(page, "endPoint", "collector.example");
        typeAndLeave(page, "port", "1883");
        clickSave(page);
        // Compared without waiting, so the save has to be finished when clickSave() returns.
        QCOMPARE(statusOf(page)->text(), QString("SAVED"));
        QCOMPARE(readRow("wifi_config", {"ssid", "ip_address", "end_point", "port"}),
                 QStringList({"Site-North", "10.1.1.1", "collector.example", "1883"}));
        RawDatabase db("settings.db");
        // init() left this at 0, so the save itself must have stamped the file.
        QCOMPARE(db.value("PRAGMA user_version;"), std::to_string(settingsSchemaVersion));
        WiFiConfig loaded;
        // The password was never typed here: the save must carry over the one init() stored.
        QVERIFY(loadWiFiConfig("settings.db", loaded, true));
        QCOMPARE(loaded.password, std::string("Copper-Meadow-2207"));
    }

private:
    std::unique_ptr<TemporaryWorkingDirectory> dir_;
};

QTEST_MAIN(EarlierFileTest)
#include "earlier_file_test.moc"
