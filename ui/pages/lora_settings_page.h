// SPDX-License-Identifier: MIT
// The LoRa settings page: gateway address, channel, endpoint and port, plus the
// transmit power, baud rate and air rate, which the page carries without ever
// showing them. Kept in table lora_config.
#pragma once

#include "store/records.h"
#include "ui/pages/record_page.h"

namespace Kelvaron {

class loraSettingsPage : public RecordPage<LoRaConfig> {
    Q_OBJECT
public:
    explicit loraSettingsPage(QWidget* parent = nullptr);
    static const PageTable& table();

    void loraSettingsPage_Load() { loadStep(); }
    void gateway_Leave();
    void channel_leave();
    void endpoint_leave();
    void port_Leave();

private:
    void firstShown() override { loraSettingsPage_Load(); }
};

}  // namespace Kelvaron
