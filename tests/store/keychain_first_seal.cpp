// SPDX-License-Identifier: MIT
// One of the racing first seals of keychain_key_source_test: installs the
// keychain source, says "ready", waits for a line on standard input, saves a
// Wi-Fi record with a passphrase into the database named by its argument and
// exits 0 when the save succeeded.
#include "store/settings_store.h"
#include "ui/keychain/keychain_key_source.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    Kelvaron::installKeychainKeySource();
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    Kelvaron::WiFiConfig wifi;
    wifi.ssid = "racer";
    wifi.password = argv[2];
    return Kelvaron::saveWiFiConfig(argv[1], wifi) ? 0 : 1;
}
