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

std::vector<std::string> AnswerWatcher::judge(const std::vector<std::string>& lines)
{
    std::vector<std::string> shown;
    shown.reserve(lines.size());
    for (const std::string& line : lines) {
        // Every line is read, awaited or not, so that an echo is known as one.
        ReplyLine reply = replies_.read(line);
        if (awaiting_ && reply.verdict != ReplyVerdict::None) {
            forget();
            emit answered(reply.verdict, reply.shown);
        }
        shown.push_back(std::move(reply.shown));
    }
    return shown;
}

}  // namespace Kelvaron
