// SPDX-License-Identifier: MIT
// The main window's makers of the five settings pages (see ui/pages/page_factory.h).
#include "ui/pages/page_factory.h"

#include "ui/pages/ethernet_out_page.h"
#include "ui/pages/ethernet_settings_page.h"
#include "ui/pages/lora_settings_page.h"
#include "ui/pages/rs232_settings_page.h"
#include "ui/pages/wifi_settings_page.h"

namespace Kelvaron {

// Each maker hands its caller sole ownership of a parentless page plus a plain pointer to that
// page's back button. openedPage reads the pointer before the page is moved, and it dangles once
// the page is destroyed.
OpenedPage makeEthernetSettingsPage() { return openedPage(std::make_unique<ethernetSettingsPage>()); }
OpenedPage makeEthernetOutPage() { return openedPage(std::make_unique<ethernetOutPage>()); }
OpenedPage makeWiFisettingsPage() { return openedPage(std::make_unique<WiFisettingsPage>()); }
OpenedPage makeLoraSettingsPage() { return openedPage(std::make_unique<loraSettingsPage>()); }
OpenedPage makeRs232SettingsPage() { return openedPage(std::make_unique<rs232SettingsPage>()); }

}  // namespace Kelvaron
