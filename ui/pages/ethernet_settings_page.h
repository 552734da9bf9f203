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
    static const PageTable& table();

    void ethernetSettingsPage_Load() { loadStep(); }
    void ipAddress_Leave();
    void subnetmask_Leave();
    void defaultgateway_Leave();
    void dns_Leave();
    void port_Leave();

private:
    void firstShown() override { ethernetSettingsPage_Load(); }
};

}  // namespace Kelvaron
