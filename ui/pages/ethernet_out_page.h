// SPDX-License-Identifier: MIT
// The Ethernet output settings page: DHCP or static address settings, endpoint
// and port of the wired destination interface, kept in table ethernet_config.
#pragma once

#include "store/records.h"
#include "ui/pages/record_page.h"

namespace Kelvaron {

class ethernetOutPage : public RecordPage<EthernetOutConfig> {
    Q_OBJECT
public:
    explicit ethernetOutPage(QWidget* parent = nullptr);
    static PageTables<EthernetOutConfig> tables();

    void ethernetOutPage_Load() { loadStep(); }
    void dhcpSwitch_CheckedChanged() { applySwitchRule(); }
    void ipAddress_Leave() { leaveRule("ipAddress"); }
    void subnetmask_Leave() { leaveRule("subnetmask"); }
    void defaultgateway_Leave() { leaveRule("defaultgateway"); }
    void dns_Leave() { leaveRule("dns"); }
    void endPoint_Leave() { leaveRule("endPoint"); }
    void port_Leave() { leaveRule("port"); }

private:
    void firstShown() override { ethernetOutPage_Load(); }
};

}  // namespace Kelvaron
