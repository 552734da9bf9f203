// SPDX-License-Identifier: MIT
// The real main window, shown on the offscreen platform, in a fresh working
// directory (the settings pages read settings.db from there), with port events
// from the test instead of udev: an adapter plugged in meanwhile changes nothing.
#pragma once

#include "link/fake_port_events.h"
#include "ui/app/start_up.h"
#include "ui/window/design.h"
#include "ui/window/route.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

namespace Kelvaron::Testing {

class WindowFixture {
public:
    WindowFixture()
    {
        QDir::setCurrent(workDir_.path());
        // The route values are process-wide; a new window in the same process
        // must start from the start values like a new program.
        _from = "RS232";
        _to = "WIFI";
        // As the program does before it builds the window.
        installAccessibleFactories();
        window = std::make_unique<design>();
        window->setPortEventSource(portEvents.source());
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
        // The debug page is built once the first frame is painted.
        if (!QTest::qWaitFor([this] { return find("debug") != nullptr; }))
            qWarning("the debug page was never built");
    }
    ~WindowFixture()
    {
        window.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    template <class T = QWidget>
    T* find(const char* name) const
    {
        return window->findChild<T*>(name);
    }

    // The page the content area shows now (nullptr when none).
    QWidget* shownPage() const
    {
        QWidget* shown = nullptr;
        int count = 0;
        for (QWidget* page : find("mainPanel")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!page->isHidden()) {
                shown = page;
                ++count;
            }
        }
        return count == 1 ? shown : nullptr;
    }

    void click(const char* name) const { QTest::mouseClick(find(name), Qt::LeftButton); }

    LinkTest::FakePortEvents portEvents;  // before the window, which reads it to the end
    std::unique_ptr<design> window;
    bool exposed = false;

private:
    QTemporaryDir workDir_;
};

}  // namespace Kelvaron::Testing
