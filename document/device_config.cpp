// SPDX-License-Identifier: MIT
#include "document/device_config.h"

#include "store/busy_wait.h"
#include "store/diagnostics.h"
#include "store/settings_store.h"

#include <cstdio>

namespace Kelvaron {

namespace {

// One load of the document: its builder line whenever the record is not
// loaded (absent included), and a problem when the load failed.
template <class Record, class Load>
void loadOne(LoadedRecords& loaded, Record& record, Load load, const std::string& dbPath, bool quiet,
             const char* failedLine, const char* interfaceName)
{
    // The load fills a fresh record that replaces the caller's only on Loaded, so fields filled
    // before a load gave up never reach the document.
    Record read;
    const LoadReport report = load(dbPath, read, quiet);
    if (report.outcome == LoadOutcome::Loaded)
        record = std::move(read);
    else
        writeDiagnostic(stderr, {failedLine});
    // Absent and Failed both print the line above, but only Failed is listed, so a missing row
    // still lets ConfigureCommand send the defaults.
    if (report.outcome == LoadOutcome::Failed)
        loaded.failed.push_back({interfaceName, report.reason});
}

}  // namespace

LoadedRecords loadDeviceRecordsReported(const std::string& dbPath)
{
    LoadedRecords loaded;
    DeviceRecords& r = loaded.records;
    // Named so that it lives until the return, across all five loads; an unnamed temporary would
    // be destroyed before the first one.
    const SharedBusyWait oneWaitForAll;
    loadOne(loaded, r.serial, loadSerialConfigReported, dbPath, true, "RS232 config failed\n", "RS232");
    loadOne(loaded, r.lora, loadLoRaConfigReported, dbPath, true, "LORA config failed\n", "LoRa");
    loadOne(loaded, r.wifi, loadWiFiConfigReported, dbPath, true, "WiFi config failed\n", "Wi-Fi");
    // Both Ethernet loads print the same line, so only the interface name in `failed` tells input
    // from output.
    loadOne(loaded, r.ethernetIn, loadEthernetInConfigReported, dbPath, false, "Ethernet config failed\n",
            "Ethernet in");
    loadOne(loaded, r.ethernetOut, loadEthernetOutConfigReported, dbPath, false, "Ethernet config failed\n",
            "Ethernet out");
    return loaded;
}

// Drops the list of failures: a caller that must not send defaults in place of unreadable settings
// needs the reporting version.
DeviceRecords loadDeviceRecords(const std::string& dbPath) { return loadDeviceRecordsReported(dbPath).records; }

std::string buildDeviceConfigJsonFromDB(const std::string& dbPath, const std::string& from, const std::string& to)
{
    return buildDeviceConfigJson(loadDeviceRecords(dbPath), from, to);
}

}  // namespace Kelvaron
