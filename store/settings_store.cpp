// SPDX-License-Identifier: MIT
#include "store/settings_store.h"

#include "store/record_io.h"

#include <cstdio>

namespace Kelvaron {

// Gives callers plain per-record functions over one generic save and load: a function picks the
// table description for its record type, and the shared record code does the database work with
// it. Three kinds of result are offered for the same tables: a bare bool, a full report, and a
// save that first compares the stored row. The row reported by a load or save is what a caller
// passes to the next comparing save. The existence probe stands apart: it opens for reading, so
// false also covers a file that exists but may not be read.
bool fileExists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// Keeps only the saved flag of the report, so a caller that needs the reason for a failure or the
// row written must use the reported form.
bool saveEthernetInConfig(const std::string& path, const EthernetInConfig& config)
{
    return saveRecord(Tables::ethernetInTable, path, config).saved;
}

bool saveEthernetOutConfig(const std::string& path, const EthernetOutConfig& config)
{
    return saveRecord(Tables::ethernetOutTable, path, config).saved;
}

bool saveWiFiConfig(const std::string& path, const WiFiConfig& config)
{
    return saveRecord(Tables::wifiTable, path, config).saved;
}

bool saveLoRaConfig(const std::string& path, const LoRaConfig& config)
{
    return saveRecord(Tables::loraTable, path, config).saved;
}

bool saveSerialConfig(const std::string& path, const SerialConfig& config)
{
    return saveRecord(Tables::serialTable, path, config).saved;
}

bool loadEthernetInConfig(const std::string& path, EthernetInConfig& config, bool quiet)
{
    return loadRecordOrKeep(Tables::ethernetInTable, path, config, quiet);
}

bool loadEthernetOutConfig(const std::string& path, EthernetOutConfig& config, bool quiet)
{
    return loadRecordOrKeep(Tables::ethernetOutTable, path, config, quiet);
}

// When the stored passphrase does not open, this returns false and leaves config untouched,
// whereas the reported load fills in the other fields.
bool loadWiFiConfig(const std::string& path, WiFiConfig& config, bool quiet)
{
    return loadRecordOrKeep(Tables::wifiTable, path, config, quiet);
}

bool loadLoRaConfig(const std::string& path, LoRaConfig& config, bool quiet)
{
    return loadRecordOrKeep(Tables::loraTable, path, config, quiet);
}

// The no-row line for this table names no interface, unlike the other four.
bool loadSerialConfig(const std::string& path, SerialConfig& config, bool quiet)
{
    return loadRecordOrKeep(Tables::serialTable, path, config, quiet);
}

LoadReport loadEthernetInConfigReported(const std::string& path, EthernetInConfig& config, bool quiet)
{
    return loadRecord(Tables::ethernetInTable, path, config, quiet);
}

// The table behind this is ethernet_config, not the ethernet_in_config of the inbound record, yet
// both print the same no-row line.
LoadReport loadEthernetOutConfigReported(const std::string& path, EthernetOutConfig& config, bool quiet)
{
    return loadRecord(Tables::ethernetOutTable, path, config, quiet);
}

LoadReport loadWiFiConfigReported(const std::string& path, WiFiConfig& config, bool quiet)
{
    return loadRecord(Tables::wifiTable, path, config, quiet);
}

LoadReport loadLoRaConfigReported(const std::string& path, LoRaConfig& config, bool quiet)
{
    return loadRecord(Tables::loraTable, path, config, quiet);
}

LoadReport loadSerialConfigReported(const std::string& path, SerialConfig& config, bool quiet)
{
    return loadRecord(Tables::serialTable, path, config, quiet);
}

SaveReport saveEthernetInConfigReported(const std::string& path, const EthernetInConfig& config)
{
    return saveRecord(Tables::ethernetInTable, path, config);
}

SaveReport saveEthernetOutConfigReported(const std::string& path, const EthernetOutConfig& config)
{
    return saveRecord(Tables::ethernetOutTable, path, config);
}

// Writes config.password too. After a load that could not open the passphrase that field is empty,
// so saving the record here would replace the stored passphrase with an empty one.
SaveReport saveWiFiConfigReported(const std::string& path, const WiFiConfig& config)
{
    return saveRecord(Tables::wifiTable, path, config);
}

SaveReport saveLoRaConfigReported(const std::string& path, const LoRaConfig& config)
{
    return saveRecord(Tables::loraTable, path, config);
}

SaveReport saveSerialConfigReported(const std::string& path, const SerialConfig& config)
{
    return saveRecord(Tables::serialTable, path, config);
}

SaveReport saveWiFiConfigKeepingPassphrase(const std::string& path, const WiFiConfig& config)
{
    // Keep drops password from the update list, so an existing row has eight of its nine columns
    // updated, while the insert still names all nine.
    return saveRecord(Tables::wifiTable, path, config, SealedColumns::Keep);
}

// If two pages load port 80 and the first saves 81, the second still expects the row with 80, so
// its save writes nothing and returns the row with 81.
SaveReport saveEthernetInConfigIfUnchanged(const std::string& path, const EthernetInConfig& config,
                                           const std::optional<StoredRow>& expected)
{
    return saveRecordIfUnchanged(Tables::ethernetInTable, path, config, expected);
}

SaveReport saveEthernetOutConfigIfUnchanged(const std::string& path, const EthernetOutConfig& config,
                                            const std::optional<StoredRow>& expected)
{
    return saveRecordIfUnchanged(Tables::ethernetOutTable, path, config, expected);
}

SaveReport saveWiFiConfigIfUnchanged(const std::string& path, const WiFiConfig& config,
                                     const std::optional<StoredRow>& expected)
{
    return saveRecordIfUnchanged(Tables::wifiTable, path, config, expected);
}

SaveReport saveLoRaConfigIfUnchanged(const std::string& path, const LoRaConfig& config,
                                     const std::optional<StoredRow>& expected)
{
    return saveRecordIfUnchanged(Tables::loraTable, path, config, expected);
}

SaveReport saveSerialConfigIfUnchanged(const std::string& path, const SerialConfig& config,
                                       const std::optional<StoredRow>& expected)
{
    return saveRecordIfUnchanged(Tables::serialTable, path, config, expected);
}

// A passphrase changed elsewhere blocks this save as well, although the save itself would not
// write that column.
SaveReport saveWiFiConfigKeepingPassphraseIfUnchanged(const std::string& path, const WiFiConfig& config,
                                                      const std::optional<StoredRow>& expected)
{
    return saveRecordIfUnchanged(Tables::wifiTable, path, config, expected, SealedColumns::Keep);
}

}  // namespace Kelvaron
