#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace Kelvaron {

void setUpApplication(QApplication &app)
{
    QApplication::setApplicationName("Kelvaron Config");
    QGuiApplication::setDesktopFileName(applicationId);
    QApplication::setWindowIcon(QIcon(":/icons/app-swirl.svg"));
    // The toolkit's themed look for the standard parts (scroll bars, popups).
    app.setStyle(QStyleFactory::create("Fusion"));
}

}  // namespace Kelvaron
