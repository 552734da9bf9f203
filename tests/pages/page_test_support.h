// SPDX-License-Identifier: MIT
// Shared pieces of the page tests: the temporary working directory and the
// capture of the standard streams (from tests/support), rows of settings.db read
// and written with SQLite, and a page shown the way the main window shows it
// (filling the content area), and its status place.
#pragma once

#include "support/std_capture.h"
#include "support/store_settled.h"
#include "support/temp_dir.h"
#include "ui/look/design_units.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace Kelvaron::Test {

// Runs sql on settings.db in the working directory (setting up a stored row).
inline bool execute(const char* sql)
{
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open("settings.db", &db) == SQLITE_OK;
    const bool done = opened && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// Row 1 of table, the named columns as text; empty when there is no such row.
inline QStringList readRow(const char* table, const QStringList& columns)
{
    QStringList row;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("settings.db", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray sql = "SELECT " + columns.join(", ").toUtf8() + " FROM " + table + " WHERE id = 1;";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < columns.size(); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return row;
}

inline int rowCount(const char* table)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2("settings.db", &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table + ";";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Types text key by key; characters beyond ASCII arrive as key events that
// carry only their text, as from an input method.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a box as the technician does and moves the focus away (to SAVE).
inline void typeAndLeave(QWidget& page, const char* boxName, const QString& text)
{
    auto* box = page.findChild<QLineEdit*>(boxName);
    QVERIFY2(box, boxName);
    box->setFocus(Qt::MouseFocusReason);
    QVERIFY(box->hasFocus());
    box->clear();
    typeText(box, text);
    page.findChild<QWidget*>("saveDataBtn")->setFocus(Qt::MouseFocusReason);
}

// The save goes to the store's thread; it is waited for (not a keychain before it).
inline void clickSave(QWidget& page)
{
    QTest::mouseClick(page.findChild<QWidget*>("saveDataBtn"), Qt::LeftButton);
    QVERIFY(storeSettled());
}

// The page's status place: what SAVE or the load did.
inline QLabel* statusOf(QWidget& page) { return page.findChild<QLabel*>("saveStatusL"); }

// The content area of the main window, which a page fills.
inline QSize contentArea() { return dipSize(886, 685); }

// Shows the page as the window does (filling the content area) and makes it the
// active window, so focus changes and leave rules happen as for the technician.
// The first show runs the page's load step, which is waited for (not a
// keychain before it).
inline void showAsOpened(QWidget& page)
{
    page.resize(contentArea());
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QVERIFY(storeSettled());
}

}  // namespace Kelvaron::Test
