// SPDX-License-Identifier: MIT
// A plan: one row per device, its port in the first column and, in the
// others, the values it gets in place of the stored ones. Read whole and
// checked whole before anything is sent, so that a fault in any row stops
// the run for every device.
#pragma once

#include "provision/plan_columns.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron::Provision {

struct PlanCell {
    std::size_t column = 0;  // of the plan's columns
    CellValue value;
};

struct PlanRow {
    int row = 0;           // as a spreadsheet counts it: the header is row 1
    QString port;          // as the plan names it
    QString resolvedPort;  // the device it names (resolvedPortName)
    std::vector<PlanCell> cells;
    std::vector<std::string> warnings;  // each naming its row and column, for standard error
};

struct Plan {
    std::vector<PlanColumn> columns;  // in the plan's order, after the port's
    std::vector<PlanRow> rows;
};

struct PlanReading {
    Plan plan;
    std::string problem;  // empty when the plan can be sent; else the row and column and what is wrong
};

// The device a port's name stands for, to tell two names of one device apart.
using PortResolver = std::function<QString(const QString&)>;

// `source` names the plan in problems and warnings ("plan.csv row 3, ...").
PlanReading readPlan(std::string_view text, const std::string& source, const PortResolver& resolve);
PlanReading readPlanFile(const std::string& path, const PortResolver& resolve);

// The stored records with the row's values put in.
DeviceRecords recordsFor(DeviceRecords stored, const Plan& plan, const PlanRow& row);

}  // namespace Kelvaron::Provision
