#include "link/configure_command.h"

#include "document/device_config.h"
#include "link/device_link.h"
#include "link/error_report.h"
#include "link/wire_encoding.h"
#include "store/diagnostics.h"

#include <QCoreApplication>
#include <QWidget>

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

ConfigureCommand::ConfigureCommand(DeviceLink& link, QWidget* window)
    : QObject(window), link_(link), window_(window)
{
}

void ConfigureCommand::run(const std::string& from, const std::string& to)
{
    const ConfigureLine line = configureLine(loadDeviceRecords(databasePath), from, to);
    if (!link_.isOpen()) {
        writeDiagnostic(stdout, {"FAILED!"});
        emit noPortSelected();
        return;
    }
    if (!link_.send(line.wire)) {
        report("The configuration could not be sent to the device.", link_.failureText());
        return;
    }
    writeDiagnostic(stdout, {line.log});
}

void ConfigureCommand::report(const QString& what, const QString& why)
{
    if (showErrorReport(window_, what, why) == ErrorReportChoice::Quit)
        QCoreApplication::exit(0);
}

}  // namespace Kelvaron
