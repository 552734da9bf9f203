// SPDX-License-Identifier: MIT
#include "ui/app/application.h"

#include "ui/look/artwork.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Kelvaron {

namespace {
// The id desktops use to find the program's .desktop entry and icon. The build
// sets it (KELVARON_APP_ID); the installed entry, icon and metainfo carry the same.
constexpr char applicationId[] = KELVARON_APP_ID;
}  // namespace

void setUpApplication(QApplication& app)
{
#if defined(__GLIBC__)
    // Set for the whole process before any large block is made: the debug
    // page's text buffers (megabytes, regrown as the page fills) then always
    // come from the system and go back to it when freed. glibc otherwise
    // raises its threshold after the first such buffer is freed and keeps the
    // next ones in the heap, where small blocks made meanwhile pin their pages
    // after CLEAR.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    QApplication::setApplicationName("Kelvaron Config");
    QGuiApplication::setDesktopFileName(applicationId);
    QApplication::setWindowIcon(artworkIcon(":/icons/app-swirl.svg"));
    // The toolkit's themed look for the standard parts (scroll bars, popups).
    app.setStyle(QStyleFactory::create("Fusion"));
}

}  // namespace Kelvaron
