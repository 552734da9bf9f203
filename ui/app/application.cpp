// SPDX-License-Identifier: MIT
#include "ui/app/application.h"

#include "ui/look/artwork.h"
#include "ui/look/style.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace Kelvaron {

namespace {
// The id desktops use to find the program's .desktop entry and icon. The build
// sets it (KELVARON_APP_ID); the installed entry, icon and metainfo carry the same.
constexpr char applicationId[] = KELVARON_APP_ID;
}  // namespace

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName("Kelvaron Config");
    QGuiApplication::setDesktopFileName(applicationId);
    QApplication::setWindowIcon(artworkIcon(":/icons/app-swirl.svg"));
    // The toolkit's themed look for the standard parts (scroll bars, popups).
    app.setStyle(QStyleFactory::create("Fusion"));
    Style::applyToPopups();
}

}  // namespace Kelvaron
