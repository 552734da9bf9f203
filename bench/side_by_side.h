// SPDX-License-Identifier: MIT
// The small harness every benchmark shares: medians, a product measured side by
// side with its floor (interleaved rounds, so a drifting machine moves both), and
// the one output form of a figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace Kelvaron::Bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

struct SideBySide {
    double productMicros = 0;  // median time of one product call
    double floorMicros = 0;    // median time of one floor call
    double ratio = 0;          // median over rounds of product time / floor time
};

struct NoSetUp {
    void operator()(bool) const { }
};

// Runs `rounds` rounds (after one warm-up round); each round times `perRound`
// calls of the floor and `perRound` calls of the product, alternating which goes
// first. The ratio of each round is taken on the same stretch of machine time.
// `setUp` runs untimed before each batch, with true before the product's.
template <class Product, class Floor, class SetUp = NoSetUp>
SideBySide measureSideBySide(Product&& product, Floor&& floor, int rounds, int perRound, SetUp&& setUp = {})
{
    auto timeCalls = [perRound, &setUp](auto& call, bool isProduct) {
        setUp(isProduct);
        const auto start = Clock::now();
        for (int i = 0; i < perRound; ++i)
            call();
        return secondsSince(start) * 1e6 / perRound;
    };
    std::vector<double> productTimes, floorTimes, ratios;
    for (int round = -1; round < rounds; ++round) {
        double p, f;
        if (round % 2 == 0) {
            f = timeCalls(floor, false);
            p = timeCalls(product, true);
        } else {
            p = timeCalls(product, true);
            f = timeCalls(floor, false);
        }
        if (round < 0)
            continue;  // warm-up: caches, page cache, key file
        productTimes.push_back(p);
        floorTimes.push_back(f);
        ratios.push_back(p / f);
    }
    return {median(productTimes), median(floorTimes), median(ratios)};
}

// `figure <name>: <value> <unit> (target <op> <value>)`, the line bench/run collects.
inline void printFigure(const std::string& name, double value, const std::string& unit, const std::string& op,
                        double target, int decimals = 2)
{
    std::printf("figure %s: %.*f %s (target %s %.4g %s)\n", name.c_str(), decimals, value, unit.c_str(), op.c_str(),
                target, unit.c_str());
    std::fflush(stdout);
}

// A figure whose part could not be measured in this run, with the reason.
inline void printMissing(const std::string& name, const std::string& why)
{
    std::printf("figure %s: not measured (%s)\n", name.c_str(), why.c_str());
    std::fflush(stdout);
}

// Context for the figures: absolute numbers, how many samples, what was seen.
template <class... Args>
void printInfo(const char* format, Args... args)
{
    std::printf("info ");
    std::printf(format, args...);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace Kelvaron::Bench
