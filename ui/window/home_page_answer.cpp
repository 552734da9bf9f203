// SPDX-License-Identifier: MIT
// What the gateway box shows of a CONFIGURE: "SENDING..." while it lasts,
// "WAITING FOR THE DEVICE..." until the device answers, "CONFIGURED!" for
// 2000 ms on success, and the device's other verdicts (its
// refusal, no answer) until the next press.
#include "ui/window/home_page.h"

#include "ui/controls/text_label.h"
#include "ui/look/style.h"

#include <QTimer>

#include <chrono>

namespace Kelvaron {

namespace {

const QString sendingText = QStringLiteral("SENDING...");
const QString waitingText = QStringLiteral("WAITING FOR THE DEVICE...");
// As the pages' waits: a press that is over at once does not flicker.
constexpr std::chrono::milliseconds sendingShownAfter{150};

void showAnswer(TextLabel& answerL, const QString& text, const QColor& colour, const QString& about)
{
    answerL.setText(text);
    answerL.setTextColour(colour);
    answerL.setToolTip(about);
    answerL.setAccessibleDescription(about);
    answerL.show();
}

}  // namespace

// The timer is started only when it is not running: a second success within
// the period does not lengthen the display.
void homePage::showConfigured()
{
    if (!configTimer->isActive())
        configTimer->start();
    answerL->hide();
    configL->show();
    configL->setText("CONFIGURED!");
}

void homePage::configTimer_Tick()
{
    configL->hide();
    configTimer->stop();
}

void homePage::showRefusal(const QString& line)
{
    configL->hide();
    showAnswer(*answerL, "NOT SAVED BY THE DEVICE", Style::pageStatusProblem,
               QString("The device answered: %1\nCheck the settings of the route's pages, save them, then press "
                       "CONFIGURE again.")
                   .arg(line));
}

void homePage::showNoAnswer()
{
    showAnswer(*answerL, "NO ANSWER FROM THE DEVICE", Style::underlineWarning,
               "The device has not answered the configuration. Check that the port chosen is the device's, "
               "that the cable is plugged in at both ends and that the device is switched on, then press "
               "CONFIGURE again.");
}

void homePage::hideAnswer() { answerL->hide(); }

// Not a verdict: grey, as the pages' waits are, and gone when the press is
// over (a failure to send has its own box).
void homePage::showSending()
{
    if (!sendingTimer) {
        sendingTimer = new QTimer(this);
        sendingTimer->setSingleShot(true);
        sendingTimer->setInterval(sendingShownAfter);
        connect(sendingTimer, &QTimer::timeout, this, [this] {
            configL->hide();
            showAnswer(*answerL, sendingText, Style::pageStatusBusy,
                       "The configuration is being read from the settings file and sent to the device.");
        });
    }
    sendingTimer->start();
}

void homePage::showWaitingForAnswer()
{
    configL->hide();
    showAnswer(*answerL, waitingText, Style::pageStatusBusy,
               "The configuration has been sent; the tool waits for the device's answer.");
}

void homePage::endWaitingForAnswer()
{
    if (answerL->text() == waitingText)
        answerL->hide();
}

void homePage::endSending()
{
    if (sendingTimer)
        sendingTimer->stop();
    if (answerL->text() == sendingText)
        answerL->hide();
}

}  // namespace Kelvaron
