// SPDX-License-Identifier: MIT
#include "ui/app/display_opening.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Kelvaron {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* held = nullptr;  // while the display is being opened

// The toolkit's fatal message when no platform could be opened: nothing has
// been shown yet and nothing needs releasing, so the process ends here.
void holdWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs(noDisplayLine, stderr);
        std::_Exit(1);
    }
    held->push_back({type, QString::fromLatin1(context.category ? context.category : ""), text});
}

}  // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char** argv)
{
    std::vector<HeldMessage> messages;
    held = &messages;
    previousHandler = qInstallMessageHandler(holdWhileOpening);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    held = nullptr;
    for (const HeldMessage& message : messages) {
        const QByteArray category = message.category.toLatin1();
        const QMessageLogContext context(nullptr, 0, nullptr, category.isEmpty() ? nullptr : category.constData());
        qt_message_output(message.type, context, message.text);
    }
    return app;
}

}  // namespace Kelvaron
