// The five record kinds side by side for typed tests: their table, their save
// and load, and two differently filled records.
#pragma once

#include "store/records.h"
#include "store/settings_store.h"

#include <string>

namespace Kelvaron::StoreTest {

// Maps a record type to its table name, its save and load functions, the line printed when the row
// is missing and a sample maker, so that one typed test body can serve five types. The general
// template is only declared, so using a type without a specialisation fails to compile.
template <class Record>
struct Kind;

template <>
struct Kind<EthernetInConfig> {
    static constexpr const char* table = "ethernet_in_config";
    // Taking the address with auto needs a single function of that name, as an overload would be
    // ambiguous. Default arguments are lost through the pointer, so callers pass each argument.
    static constexpr auto save = &saveEthernetInConfig;
    static constexpr auto load = &loadEthernetInConfig;
    static constexpr const char* noRowLine = "No Ethernet config found.\n";
    static EthernetInConfig sample(int n)
    {
        return {"10.0.0." + std::to_string(n), "255.255.255.0", "10.0.0.254", "8.8.8.8", 5000 + n};
    }
};

template <>
struct Kind<EthernetOutConfig> {
    static constexpr const char* table = "ethernet_config";
    static constexpr auto save = &saveEthernetOutConfig;
    static constexpr auto load = &loadEthernetOutConfig;
    static constexpr const char* noRowLine = "No Ethernet config found.\n";
    static EthernetOutConfig sample(int n)
    {
        return {"192.168.1." + std::to_string(n), "255.255.0.0", "192.168.1.1", "1.1.1.1", n % 2 == 1,
                "collector-" + std::to_string(n), 8000 + n};
    }
};

template <>
struct Kind<WiFiConfig> {
    static constexpr const char* table = "wifi_config";
    static constexpr auto save = &saveWiFiConfig;
    static constexpr auto load = &loadWiFiConfig;
    static constexpr const char* noRowLine = "No WiFi config found.\n";
    static WiFiConfig sample(int n)
    {
        return {"172.16.0." + std::to_string(n), "255.240.0.0", "172.16.0.1", "9.9.9.9", "plant-" + std::to_string(n),
                "pass phrase " + std::to_string(n), n % 2 == 1, "mqtt.local", 1883 + n};
    }
};

template <>
struct Kind<LoRaConfig> {
    static constexpr const char* table = "lora_config";
    static constexpr auto save = &saveLoRaConfig;
    static constexpr auto load = &loadLoRaConfig;
    static constexpr const char* noRowLine = "No LoRa config found.\n";
    static LoRaConfig sample(int n)
    {
        // sample(2) gives channel "02", power 22, baud rate 19200 and port -2. The leading zero
        // survives only as text, and the negative port only as a signed number.
        return {"gw-" + std::to_string(n), "0" + std::to_string(n), 20 + n, 9600 * n, "2.4k", "lora.sink", -n};
    }
};

template <>
struct Kind<SerialConfig> {
    static constexpr const char* table = "serial_config";
    static constexpr auto save = &saveSerialConfig;
    static constexpr auto load = &loadSerialConfig;
    static constexpr const char* noRowLine = "No config found.\n";
    // n must not be 0, because it divides. sample(1) is 115200, 7, "ODD", 1 and sample(2) is
    // 57600, 6, "EVEN", 2, so the two differ in each field.
    static SerialConfig sample(int n) { return {115200 / n, 8 - n, n % 2 ? "ODD" : "EVEN", n}; }
};

}  // namespace Kelvaron::StoreTest
