// Save and load of the interface settings records. Every operation opens the
// database at `path`, does its work and closes it again; nothing survives a call.
// Failures are reported by the result and one fixed diagnostic line.
#pragma once

#include "store/records.h"

#include <string>

namespace Kelvaron {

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

}  // namespace Kelvaron
