// SPDX-License-Identifier: MIT
// Store and document: building the configuration document from a database that holds
// all five rows, and each kind's save, each against the same work done straight on
// sqlite3 in the same run, on the same file; and a save while another process
// saves on the same file, against the same save alone.
#include "bench/bench_home.h"
#include "bench/bench_records.h"
#include "bench/raw_rows.h"
#include "bench/side_by_side.h"
#include "document/device_config.h"
#include "store/busy_wait.h"
#include "store/passphrase_seal.h"
#include "store/settings_store.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <string>

using namespace Kelvaron;
using namespace Kelvaron::Bench;

namespace {

// Keeps the optimiser from dropping the measured work.
volatile std::size_t sink;

void figureBuild(const WorkedExample& example)
{
    const std::string db = "build.db";
    if (!(saveSerialConfig(db, example.serial) && saveLoRaConfig(db, example.lora) && saveWiFiConfig(db, example.wifi)
          && saveEthernetInConfig(db, example.ethernetIn) && saveEthernetOutConfig(db, example.ethernetOut))) {
        printMissing("configure_build", "the store could not save the five rows");
        return;
    }
    // The floor reads the tables in the builder's order.
    const RawTable* tables[] = {&serialTable, &loraTable, &wifiTable, &ethernetInTable, &ethernetOutTable};
    std::vector<std::string> selects;
    for (const RawTable* table : tables)
        selects.push_back(table->selectSql());

    const auto result = measureSideBySide([&] { sink = buildDeviceConfigJsonFromDB(db, "RS232", "WIFI").size(); },
                                          [&] {
                                              for (std::size_t i = 0; i < 5; ++i)
                                                  sink = rawLoad(db, *tables[i], selects[i]).size();
                                          },
                                          41, 20);
    printInfo("configure_build: build %.1f us, floor (five raw open-prepare-step-read-finalize-close) %.1f us, "
              "median of 41 interleaved rounds of 20 calls",
              result.productMicros, result.floorMicros);
    printFigure("configure_build", result.ratio, "x", "<=", 1.2);
}

// One seal of the passphrase with the key the store uses, the key already read.
double sealingMicros(const std::string& passphrase)
{
    sealPassphrase(passphrase);
    std::vector<double> times;
    for (int round = 0; round < 25; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < 100; ++i)
            sink = sealPassphrase(passphrase).column->size();
        times.push_back(secondsSince(start) * 1e6 / 100);
    }
    return median(times);
}

struct SaveResult {
    SideBySide measured;
    bool ok = false;
};

// Every call writes a row that differs from the one in the file (the port
// alternates), product and floor alike: SQLite skips the write and its syncs
// when an upsert leaves the row's bytes as they were, so an unchanged row
// would measure no save at all.
template <class Record>
Record withPortPlus(Record record, int step)
{
    record.port += step;
    return record;
}

template <class Record, class Save, class RowOf>
SaveResult measureSave(const std::string& name, const Record (&variants)[2], Save save, const RawTable& table,
                       RowOf rowOf)
{
    const std::string db = "settings.db";
    if (!save(db, variants[1]) || !save(db, variants[0])) {
        printMissing("save_" + name, "the store's save failed");
        return {};
    }
    const RawRow rows[2] = {rowOf(variants[0]), rowOf(variants[1])};
    const std::string create = table.createSql(), upsert = table.upsertSql();
    unsigned calls = 0;
    const auto result = measureSideBySide([&] { save(db, variants[++calls % 2]); },
                                          [&] { rawSave(db, create, upsert, rows[++calls % 2]); }, 41, 8);
    printInfo("save_%s: save %.1f us, floor (raw open-create-upsert-close) %.1f us, median of 41 interleaved "
              "rounds of 8 calls, each writing a changed row",
              name.c_str(), result.productMicros, result.floorMicros);
    printFigure("save_" + name, result.ratio, "x", "<=", 1.2);
    return {result, true};
}

// The password column as the store wrote it, so the floor writes the same row.
std::string storedPassword(const std::string& db)
{
    RawDb raw(db);
    RawStatement stmt(raw.get(), "SELECT password FROM wifi_config WHERE id = 1;");
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    return text ? text : "";
}

void figureSaves(const WorkedExample& example)
{
    auto rowOfRecord = [](const auto& record) { return rowOf(record); };
    const EthernetInConfig ethernetIn[2] = {example.ethernetIn, withPortPlus(example.ethernetIn, 1)};
    measureSave(
        "ethernet_in", ethernetIn,
        [](const std::string& db, const EthernetInConfig& c) { return saveEthernetInConfig(db, c); }, ethernetInTable,
        rowOfRecord);
    const EthernetOutConfig ethernetOut[2] = {example.ethernetOut, withPortPlus(example.ethernetOut, 1)};
    measureSave(
        "ethernet_out", ethernetOut,
        [](const std::string& db, const EthernetOutConfig& c) { return saveEthernetOutConfig(db, c); },
        ethernetOutTable, rowOfRecord);
    const LoRaConfig lora[2] = {example.lora, withPortPlus(example.lora, 1)};
    measureSave(
        "lora", lora, [](const std::string& db, const LoRaConfig& c) { return saveLoRaConfig(db, c); }, loraTable,
        rowOfRecord);
    SerialConfig serial[2] = {example.serial, example.serial};
    serial[1].baud_rate += 1;  // the serial record has no port
    measureSave(
        "serial", serial, [](const std::string& db, const SerialConfig& c) { return saveSerialConfig(db, c); },
        serialTable, rowOfRecord);

    // The floor writes the sealed column as the store wrote it for each variant.
    const WiFiConfig wifiVariants[2] = {example.wifi, withPortPlus(example.wifi, 1)};
    std::string sealed[2];
    for (int v = 0; v < 2; ++v) {
        if (!saveWiFiConfig("sealed.db", wifiVariants[v])) {
            printMissing("save_wifi", "the store's save failed");
            printMissing("save_wifi_sealing", "the store's save failed");
            return;
        }
        sealed[v] = storedPassword("sealed.db");
    }
    const SaveResult wifi = measureSave(
        "wifi", wifiVariants, [](const std::string& db, const WiFiConfig& c) { return saveWiFiConfig(db, c); },
        wifiTable, [&](const WiFiConfig& c) { return rowOf(c, sealed[c.port - example.wifi.port]); });
    if (!wifi.ok)
        return;
    // The sealing is a few microseconds against a sync of a millisecond that varies
    // by more than that from call to call, so it is timed on its own; the
    // difference of the two medians is shown beside it.
    const double sealing = sealingMicros(example.wifi.password);
    printInfo("save_wifi_sealing: one seal of the passphrase (key already read, as after the first save of a "
              "run) %.2f us; Wi-Fi save minus its floor, which writes a sealed row of the same size, %.1f us",
              sealing, wifi.measured.productMicros - wifi.measured.floorMicros);
    printFigure("save_wifi_sealing", sealing, "us", "<=", 0.2 * wifi.measured.floorMicros, 2);
}

// What the benchmark and the other instance share across fork.
struct OtherInstance {
    std::atomic<int> run{0};     // set: save in a loop; clear: pause
    std::atomic<int> paused{1};  // the other instance is between saves and waits
    std::atomic<int> quit{0};
    std::atomic<int> failures{0};
};

// Another instance saves the Ethernet input row as fast as it can while
// `run` is set: the product is a LoRa save then, the floor the same save
// with the other instance paused. Every contended save must still succeed,
// and the slowest must stay well inside the lock wait.
void figureContendedSave(const WorkedExample& example)
{
    const std::string db = "contended.db";
    if (!saveEthernetInConfig(db, example.ethernetIn) || !saveLoRaConfig(db, example.lora)) {
        printMissing("save_contended", "the store could not save the rows");
        return;
    }
    void* memory = mmap(nullptr, sizeof(OtherInstance), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        printMissing("save_contended", "no shared memory");
        return;
    }
    auto* other = new (memory) OtherInstance;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        EthernetInConfig record = example.ethernetIn;
        while (!other->quit) {
            if (!other->run) {
                other->paused = 1;
                usleep(100);
                continue;
            }
            other->paused = 0;
            record.port ^= 1;
            if (!saveEthernetInConfig(db, record))
                ++other->failures;
        }
        _exit(0);
    }
    const LoRaConfig lora[2] = {example.lora, withPortPlus(example.lora, 1)};
    unsigned calls = 0;
    int failures = 0;
    double slowestMs = 0;
    const auto save = [&] {
        const auto start = Clock::now();
        failures += saveLoRaConfig(db, lora[++calls % 2]) ? 0 : 1;
        slowestMs = std::max(slowestMs, secondsSince(start) * 1e3);
    };
    const auto result = measureSideBySide(save, save, 41, 8, [other](bool contended) {
        other->run = contended ? 1 : 0;
        while (other->paused != (contended ? 0 : 1))
            usleep(50);
    });
    other->quit = 1;
    waitpid(pid, nullptr, 0);
    failures += other->failures;
    munmap(memory, sizeof(OtherInstance));
    printInfo("save_contended: LoRa save %.1f us while another process saves the Ethernet input row in a loop, "
              "%.1f us with it paused, median of 41 interleaved rounds of 8 calls; slowest save %.1f ms; "
              "%d failed saves (both processes)",
              result.productMicros, result.floorMicros, slowestMs, failures);
    if (failures > 0) {
        printMissing("save_contended", std::to_string(failures) + " saves failed");
        return;
    }
    printFigure("save_contended", result.ratio, "x", "<=", 3.0);
    printFigure("save_contended_slowest", slowestMs, "ms", "<=", 0.25 * defaultBusyWait.count(), 1);
}

}  // namespace

// Without an argument all parts run; "build", "save" or "contended" runs one (for a profiler).
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    BenchHome home("store");
    const WorkedExample example = withPassphrase();
    if (only.empty() || only == "build")
        figureBuild(example);
    if (only.empty() || only == "save")
        figureSaves(example);
    if (only.empty() || only == "contended")
        figureContendedSave(example);
    return 0;
}
