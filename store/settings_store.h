// SPDX-License-Identifier: MIT
// Save and load of the interface settings records. Every operation opens the
// database at `path`, does its work and closes it again; nothing survives a call.
// Failures are reported by the result and one fixed diagnostic line.
#pragma once

#include "store/load_report.h"
#include "store/records.h"

#include <optional>
#include <string>

namespace Kelvaron {

// The settings file the pages and CONFIGURE use, in the working directory.
inline constexpr const char* settingsDatabasePath = "settings.db";

// True when the file at path can be opened for reading; nothing is read.
bool fileExists(const std::string& path);

bool saveEthernetInConfig(const std::string& path, const EthernetInConfig& config);
bool saveEthernetOutConfig(const std::string& path, const EthernetOutConfig& config);
bool saveWiFiConfig(const std::string& path, const WiFiConfig& config);
bool saveLoRaConfig(const std::string& path, const LoRaConfig& config);
bool saveSerialConfig(const std::string& path, const SerialConfig& config);

// A load changes `config` only when it returns true, and then sets every field.
// `quiet` suppresses the diagnostics; result and effects stay the same.
bool loadEthernetInConfig(const std::string& path, EthernetInConfig& config, bool quiet = false);
bool loadEthernetOutConfig(const std::string& path, EthernetOutConfig& config, bool quiet = false);
bool loadWiFiConfig(const std::string& path, WiFiConfig& config, bool quiet = false);
bool loadLoRaConfig(const std::string& path, LoRaConfig& config, bool quiet = false);
bool loadSerialConfig(const std::string& path, SerialConfig& config, bool quiet = false);

// The same operations, telling what happened (store/load_report.h), with the
// same diagnostic lines. A load sets every field of `config` when Loaded and
// leaves it as it was when Absent or Failed, but for the Wi-Fi load whose
// passphrase did not open (passphraseUnopened): there every other field is set
// and the passphrase emptied.
LoadReport loadEthernetInConfigReported(const std::string& path, EthernetInConfig& config, bool quiet = false);
LoadReport loadEthernetOutConfigReported(const std::string& path, EthernetOutConfig& config, bool quiet = false);
LoadReport loadWiFiConfigReported(const std::string& path, WiFiConfig& config, bool quiet = false);
LoadReport loadLoRaConfigReported(const std::string& path, LoRaConfig& config, bool quiet = false);
LoadReport loadSerialConfigReported(const std::string& path, SerialConfig& config, bool quiet = false);

SaveReport saveEthernetInConfigReported(const std::string& path, const EthernetInConfig& config);
SaveReport saveEthernetOutConfigReported(const std::string& path, const EthernetOutConfig& config);
SaveReport saveWiFiConfigReported(const std::string& path, const WiFiConfig& config);
SaveReport saveLoRaConfigReported(const std::string& path, const LoRaConfig& config);
SaveReport saveSerialConfigReported(const std::string& path, const SerialConfig& config);

// Saves every Wi-Fi field but the passphrase: the stored sealed passphrase
// stays byte for byte, and config.password is not used (nothing is sealed, so
// no key is needed). Where there is no row yet, it is made with an empty
// passphrase. For a passphrase that did not open and was not typed again.
SaveReport saveWiFiConfigKeepingPassphrase(const std::string& path, const WiFiConfig& config);

// The saves of a page that loaded the record before: each saves as the one
// above, but only while the stored row is still `expected`, the row a load or
// an earlier save reported (std::nullopt: whatever is stored). The check and
// the write are one transaction. Otherwise nothing is written, the report says
// changedElsewhere and carries the row found; a save reports the row written.
SaveReport saveEthernetInConfigIfUnchanged(const std::string& path, const EthernetInConfig& config,
                                           const std::optional<StoredRow>& expected);
SaveReport saveEthernetOutConfigIfUnchanged(const std::string& path, const EthernetOutConfig& config,
                                            const std::optional<StoredRow>& expected);
SaveReport saveWiFiConfigIfUnchanged(const std::string& path, const WiFiConfig& config,
                                     const std::optional<StoredRow>& expected);
SaveReport saveLoRaConfigIfUnchanged(const std::string& path, const LoRaConfig& config,
                                     const std::optional<StoredRow>& expected);
SaveReport saveSerialConfigIfUnchanged(const std::string& path, const SerialConfig& config,
                                       const std::optional<StoredRow>& expected);
// The sealed passphrase is compared as stored, byte for byte, and kept.
SaveReport saveWiFiConfigKeepingPassphraseIfUnchanged(const std::string& path, const WiFiConfig& config,
                                                      const std::optional<StoredRow>& expected);

}  // namespace Kelvaron
