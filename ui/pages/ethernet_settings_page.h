// SPDX-License-Identifier: MIT
// The Ethernet input settings page: the wired source interface's static
// address settings and port, kept in table ethernet_in_config.
#pragma once

#include "store/records.h"
#include "ui/pages/record_page.h"

namespace Kelvaron {

class ethernetSettingsPage : public RecordPage<EthernetInConfig> {
    Q_OBJECT
public:
    explicit ethernetSettingsPage(QWidget* parent = nullptr);
    static PageTables<EthernetInConfig> tables();

    void ethernetSettingsPage_Load() { loadStep(); }
    void ipAddress_Leave() { leaveRule("ipAddress"); }
    void subnetmask_Leave() { leaveRule("subnetmask"); }
    void defaultgateway_Leave() { leaveRule("defaultgateway"); }
    void dns_Leave() { leaveRule("dns"); }
    void port_Leave() { leaveRule("port"); }

private:
    void firstShown() override { ethernetSettingsPage_Load(); }
};

}  // namespace Kelvaron
