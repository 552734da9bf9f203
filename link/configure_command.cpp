#include "link/configure_command.h"

#include "document/device_config.h"
#include "link/device_link.h"
#include "link/error_report.h"
#include "link/wire_encoding.h"
#include "store/diagnostics.h"

#include <QCoreApplication>

#include <cstdio>

namespace Kelvaron {

namespace {

constexpr const char* databasePath = "settings.db";
constexpr const char* sentBanner = "--------------------SENT--------------";
constexpr const char* endBanner = "---------------------END----------------\n";
constexpr const char* maskedPassphrase = "********";

}  // namespace

ConfigureLine configureLine(const DeviceRecords& records, const std::string& from,
                            const std::string& to)
{
    DeviceRecords masked = records;
    masked.wifi.password = maskedPassphrase;
    return {toWireText(buildDeviceConfigJson(records, from, to)) + "\n",
            sentBanner + buildDeviceConfigJson(masked, from, to) + "\n" + endBanner};
}

void runConfigureCommand(DeviceLink& link, QWidget* window, const std::string& from,
                         const std::string& to)
{
    const ConfigureLine line = configureLine(loadDeviceRecords(databasePath), from, to);
    if (!link.isOpen()) {
        writeDiagnostic(stdout, {"FAILED!"});
        return;
    }
    if (!link.send(line.wire)) {
        const auto choice =
            showErrorReport(window, "The configuration could not be sent to the device.", link.failureText());
        if (choice == ErrorReportChoice::Quit)
            QCoreApplication::exit(0);
        return;
    }
    writeDiagnostic(stdout, {line.log});
}

}  // namespace Kelvaron
