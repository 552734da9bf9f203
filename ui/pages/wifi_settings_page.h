// SPDX-License-Identifier: MIT
// The Wi-Fi settings page: DHCP or static address settings, network name and
// passcode, endpoint and port of the Wi-Fi destination, kept in table wifi_config.
// A stored passcode that cannot be opened here leaves the box empty; SAVE with
// the box still empty then keeps the stored (sealed) passcode as it is.
#pragma once

#include "store/records.h"
#include "ui/pages/record_page.h"

namespace Kelvaron {

class WiFisettingsPage : public RecordPage<WiFiConfig> {
    Q_OBJECT
public:
    explicit WiFisettingsPage(QWidget* parent = nullptr);
    static const PageTable& table();

    void WiFisettingsPage_Load() { loadStep(); }
    void dhcpSwitch_CheckedChanged() { applySwitchRule(); }
    void ipAddress_Leave();
    void subnetmask_Leave();
    void defaultgateway_Leave();
    void dns_Leave();
    void ssid_Leave();
    void password_Leave();
    void endPoint_Leave();
    void port_Leave();

private:
    void firstShown() override { WiFisettingsPage_Load(); }
    bool loadOpensPassphrase() const override { return true; }
    PendingSave takeSave() override;
    void showLoadProblem(const LoadReport& report) override;
    void showSaveResult(const SaveReport& report) override;

    bool storedPassphraseUnopened_ = false;  // the load could not open it; the box was left empty
    bool savingKeepsPassphrase_ = false;     // the save under way keeps the stored passcode
};

}  // namespace Kelvaron
