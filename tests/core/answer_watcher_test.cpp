// SPDX-License-Identifier: MIT
// The device's answer to a configuration: which line answers it, and when
// NO ANSWER may come.
#include "core/answer_watcher.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <string>
#include <vector>

using namespace Kelvaron;
using namespace std::chrono_literals;

// Drives an AnswerWatcher through its calls and records its answered and noAnswer signals with
// QSignalSpy. Each test builds its own watcher, arms it with awaitAnswer or expectAnswer, then
// feeds it lines through judge or lets the answer time run out. Signal counts are read straight
// after judge, so a verdict has to be emitted within that call, while noAnswer needs a running
// event loop. The metatype declaration lets the data table carry a list of lines as a column.
Q_DECLARE_METATYPE(std::vector<std::string>)

class AnswerWatcherTest : public QObject {
    Q_OBJECT
private slots:
    void firstVerdict_data();
    void firstVerdict();
    void linesBeforeTheConfigurationAnswerNothing();
    void lateVerdictStillAnswers();
    void forgottenAnswerIsNone();
    void noAnswerNotBeforeTheAnswerTime_data();
    void noAnswerNotBeforeTheAnswerTime();
};

void AnswerWatcherTest::firstVerdict_data()
{
    QTest::addColumn<std::vector<std::string>>("lines");
    QTest::addColumn<int>("verdict");  // -1: no answer
    QTest::addColumn<QString>("line");
    QTest::newRow("success") << std::vector<std::string>{"SAVED"} << int(ReplyVerdict::Success) << "SAVED";
    QTest::newRow("refusal") << std::vector<std::string>{"ERROR bad json"} << int(ReplyVerdict::Refusal)
                             << "ERROR bad json";
    // The refusal contains the word SAVED, yet must not count as success. The expected line keeps
    // its trailing carriage return, and the SAVED after it must change nothing.
    QTest::newRow("lines without a verdict first") << std::vector<std::string>{"booting", "", "NOT SAVED\r", "SAVED"}
                                                   << int(ReplyVerdict::Refusal) << "NOT SAVED\r";
    QTest::newRow("only the first verdict")
        << std::vector<std::string>{"SAVED", "ERROR later"} << int(ReplyVerdict::Success) << "SAVED";
    // The empty line here is never compared, because firstVerdict returns early on a negative
    // verdict.
    QTest::newRow("no verdict") << std::vector<std::string>{"booting", "ready"} << -1 << QString();
}

void AnswerWatcherTest::firstVerdict()
{
    QFETCH(std::vector<std::string>, lines);
    QFETCH(int, verdict);
    QFETCH(QString, line);
    AnswerWatcher watcher(10s);
    QSignalSpy answered(&watcher, &AnswerWatcher::answered);
    watcher.awaitAnswer();
    watcher.judge(lines);
    if (verdict < 0) {
        QCOMPARE(answered.count(), 0);
        // Lines without a verdict must not use up the wait, or a later real answer would be
        // missed.
        QVERIFY(watcher.awaiting());
        return;
    }
    QCOMPARE(answered.count(), 1);
    // Argument 0 of the signal is the verdict and argument 1 the line that gave it, as a
    // std::string.
    QCOMPARE(int(answered.at(0).at(0).value<ReplyVerdict>()), verdict);
    QCOMPARE(QString::fromStdString(answered.at(0).at(1).value<std::string>()), line);
    QVERIFY(!watcher.awaiting());
}

void AnswerWatcherTest::linesBeforeTheConfigurationAnswerNothing()
{
    AnswerWatcher watcher(10s);
    QSignalSpy answered(&watcher, &AnswerWatcher::answered);
    watcher.judge({"SAVED"});
    QCOMPARE(answered.count(), 0);
    watcher.expectAnswer();  // on the sending thread, before the answer time starts
    watcher.judge({"SAVED"});
    QCOMPARE(answered.count(), 1);
}

// NO ANSWER says the time is up, not that the device may no longer answer.
void AnswerWatcherTest::lateVerdictStillAnswers()
{
    AnswerWatcher watcher(50ms);
    QSignalSpy answered(&watcher, &AnswerWatcher::answered);
    QSignalSpy none(&watcher, &AnswerWatcher::noAnswer);
    watcher.awaitAnswer();
    // Runs the event loop until the 50 ms answer time ends; 5000 ms is only the limit for a slow
    // machine.
    QVERIFY(none.wait(5000));
    watcher.judge({"SAVED"});
    QCOMPARE(answered.count(), 1);
    QCOMPARE(none.count(), 1);
}

void AnswerWatcherTest::forgottenAnswerIsNone()
{
    AnswerWatcher watcher(50ms);
    QSignalSpy answered(&watcher, &AnswerWatcher::answered);
    QSignalSpy none(&watcher, &AnswerWatcher::noAnswer);
    watcher.awaitAnswer();
    watcher.forget();
    // Four times the answer time, with events processed, so a timer that forget had left running
    // would show up in the noAnswer count.
    QTest::qWait(200);
    watcher.judge({"SAVED"});
    QCOMPARE(answered.count(), 0);
    QCOMPARE(none.count(), 0);
}

// The time runs from the last byte, also when part of it passed before the
// clock started; a timer allowed to fire early would show NO ANSWER while
// the device still had time.
void AnswerWatcherTest::noAnswerNotBeforeTheAnswerTime_data()
{
    QTest::addColumn<int>("passedMs");
    QTest::newRow("from now") << 0;
    // With 400 of 1200 ms gone, about 800 ms remain when startAnswerTime is called.
    QTest::newRow("a third passed on the port's thread") << 400;
}

void AnswerWatcherTest::noAnswerNotBeforeTheAnswerTime()
{
    QFETCH(int, passedMs);
    const auto answerTime = 1200ms;
    AnswerWatcher watcher(answerTime);
    QSignalSpy none(&watcher, &AnswerWatcher::noAnswer);
    const auto lastByte = std::chrono::steady_clock::now() - std::chrono::milliseconds(passedMs);
    watcher.expectAnswer();
    watcher.startAnswerTime(lastByte);
    QVERIFY(none.wait(5000));
    // Measured from the last byte rather than from the call, so both rows need the full 1200 ms.
    QVERIFY2(std::chrono::steady_clock::now() - lastByte >= answerTime,
             qPrintable(QString("NO ANSWER after %1 ms")
                            .arg(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                                       - lastByte)
                                     .count())));
}

// Timers and signal waits need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(AnswerWatcherTest)
#include "answer_watcher_test.moc"
