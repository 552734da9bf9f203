#include "document/device_config.h"

#include "store/diagnostics.h"
#include "store/settings_store.h"

#include <cstdio>

namespace Kelvaron {

namespace {

void reportFailure(bool loaded, const char* line)
{
    if (!loaded)
        writeDiagnostic(stderr, {line});
}

}  // namespace

DeviceRecords loadDeviceRecords(const std::string& dbPath)
{
    DeviceRecords records;
    reportFailure(loadSerialConfig(dbPath, records.serial, true), "RS232 config failed\n");
    reportFailure(loadLoRaConfig(dbPath, records.lora, true), "LORA config failed\n");
    reportFailure(loadWiFiConfig(dbPath, records.wifi, true), "WiFi config failed\n");
    reportFailure(loadEthernetInConfig(dbPath, records.ethernetIn, false), "Ethernet config failed\n");
    reportFailure(loadEthernetOutConfig(dbPath, records.ethernetOut, false), "Ethernet config failed\n");
    return records;
}

std::string buildDeviceConfigJsonFromDB(const std::string& dbPath, const std::string& from,
                                        const std::string& to)
{
    return buildDeviceConfigJson(loadDeviceRecords(dbPath), from, to);
}

}  // namespace Kelvaron
