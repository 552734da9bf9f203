// SPDX-License-Identifier: MIT
// How the main window gets its five settings pages. Every opening calls the
// page's maker, which builds a new instance; the window keeps it (releasing
// the one opened before), connects its back picture to its own Back handler
// and shows it filling the page panel. A page loads its stored values itself
// the first time it is shown.
//
// The makers live with the pages (ui/pages/page_factory.cpp), each one line:
//
//   OpenedPage makeWiFisettingsPage() { return openedPage(std::make_unique<WiFisettingsPage>()); }
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <memory>

namespace Kelvaron {

struct OpenedPage {
    std::unique_ptr<QWidget> page;
    QAbstractButton* back = nullptr;  // the page's `back` picture, owned by the page
};

// Any page class with a public `back` member that is a button (ImageButton).
template <class Page>
OpenedPage openedPage(std::unique_ptr<Page> page)
{
    QAbstractButton* back = page->back;
    return {std::move(page), back};
}

OpenedPage makeEthernetSettingsPage();
OpenedPage makeEthernetOutPage();
OpenedPage makeWiFisettingsPage();
OpenedPage makeLoraSettingsPage();
OpenedPage makeRs232SettingsPage();

}  // namespace Kelvaron
