// SPDX-License-Identifier: MIT
// The device's answer to a configuration that went out whole: the first
// reply line with a verdict after its last byte answers it; the device's echo
// of the line is never the answer (device_reply.h). The answer time
// runs from that byte on a precise timer; a verdict after it has run out
// still answers, until the caller forgets the configuration. The window's
// command and kelvaron-provision judge by this one rule.
#pragma once

#include "link/device_reply.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvaron {

class AnswerWatcher : public QObject {
    Q_OBJECT
public:
    explicit AnswerWatcher(std::chrono::milliseconds answerTime, QObject* parent = nullptr);

    void setAnswerTime(std::chrono::milliseconds time) { answerTime_ = time; }
    std::chrono::milliseconds answerTime() const { return answerTime_; }

    // A configuration line is about to go out (`wireLine` without its line
    // end): its echo may follow, and `mask` hides its passphrase in every line
    // shown from now on. Before the line is handed to the port.
    void sending(std::string_view wireLine, PassphraseMask mask) { replies_.sending(wireLine, std::move(mask)); }
    // A configuration went out whole: from now on the first line with a
    // verdict answers it. Safe on the thread that sent it, so that lines it
    // hands over before the answer time starts are judged.
    void expectAnswer() { awaiting_ = true; }
    // The answer time runs from `lastByte`; what of it has passed already is
    // taken off. On this object's thread.
    void startAnswerTime(std::chrono::steady_clock::time_point lastByte);
    // Both, for a line whose last byte went just now.
    void awaitAnswer();
    // Nothing sent before awaits an answer.
    void forget();
    bool awaiting() const { return awaiting_; }

    // The device's reply lines, in order; every line while nothing awaits an
    // answer, the echo of the line sent, and every line without a verdict, is
    // no answer. Returns the lines as they are shown: the passphrase masked,
    // control bytes as the line splitter wrote them.
    std::vector<std::string> judge(const std::vector<std::string>& lines);

signals:
    // The verdict and its line as shown.
    void answered(Kelvaron::ReplyVerdict verdict, const std::string& line);
    // No verdict within the answer time of the last byte.
    void noAnswer();

private:
    std::chrono::milliseconds answerTime_;
    std::atomic<bool> awaiting_ = false;
    QTimer timer_;
    ReplyReading replies_;
};

}  // namespace Kelvaron
