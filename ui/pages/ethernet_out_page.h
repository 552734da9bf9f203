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
    static const PageTable& table();

    void ethernetOutPage_Load() { loadStep(); }
    void dhcpSwitch_CheckedChanged() { applySwitchRule(); }
    void ipAddress_Leave();
    void subnetmask_Leave();
    void defaultgateway_Leave();
    void dns_Leave();
    void endPoint_Leave();
    void port_Leave();

private:
    void firstShown() override { ethernetOutPage_Load(); }
};

}  // namespace Kelvaron
