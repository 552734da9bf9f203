// SPDX-License-Identifier: MIT
// The RS232 settings page: the framing of the device's RS232 interface (baud
// rate, data bits, parity, stop bits), all chosen from lists and a spin box.
// Kept in table serial_config.
#pragma once

#include "store/records.h"
#include "ui/pages/record_page.h"

namespace Kelvaron {

class rs232SettingsPage : public RecordPage<SerialConfig> {
    Q_OBJECT
public:
    explicit rs232SettingsPage(QWidget* parent = nullptr);
    static const PageTable& table();

    void rs232SettingsPage_Load() { loadStep(); }

private:
    void firstShown() override { rs232SettingsPage_Load(); }
};

}  // namespace Kelvaron
