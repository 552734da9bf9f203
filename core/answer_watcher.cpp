// SPDX-License-Identifier: MIT
#include "core/answer_watcher.h"

#include <algorithm>

namespace Kelvaron {

AnswerWatcher::AnswerWatcher(std::chrono::milliseconds answerTime, QObject* parent)
    : QObject(parent), answerTime_(answerTime), timer_(this)
{
    timer_.setSingleShot(true);
    // A coarse timer may fire 5 % early: NO ANSWER would show before the
    // device's time is up.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AnswerWatcher::noAnswer);
}

void AnswerWatcher::startAnswerTime(std::chrono::steady_clock::time_point lastByte)
{
    const auto waited = std::chrono::steady_clock::now() - lastByte;
    timer_.start(
        std::max(std::chrono::ceil<std::chrono::milliseconds>(answerTime_ - waited), std::chrono::milliseconds(0)));
}

void AnswerWatcher::awaitAnswer()
{
    expectAnswer();
    startAnswerTime(std::chrono::steady_clock::now());
}

void AnswerWatcher::forget()
{
    awaiting_ = false;
    timer_.stop();
}

void AnswerWatcher::judge(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        if (!awaiting_)
            return;
        const ReplyVerdict verdict = replyVerdict(line);
        if (verdict == ReplyVerdict::None)
            continue;
        forget();
        emit answered(verdict, line);
    }
}

}  // namespace Kelvaron
