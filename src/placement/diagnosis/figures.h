// How the diagnosis writes its numbers, and where a placement lies.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"

namespace spotplan::diagnosis {

// Euros with two decimals and thousands separated by commas: "14,230.40 EUR".
std::string euros(double value);
// "612.3"
std::string one_decimal(double value);
// A share or a ratio, to `decimals` places, cut down or rounded up to a value that keeps
// the change it describes enough.
double rounded_down(double value, int decimals);
double rounded_up(double value, int decimals);
// Fixed-point text with as many decimals, without trailing zeros beyond the first.
std::string decimal(double value, int decimals);
// A factor of the rules as a percentage: "98 %", "102 %".
std::string percent(double factor);
// A number of the brief as the workbook stored it: "1000", "12.5".
std::string brief_number(const Number& number);

// Where the show's day cells stand: `plan.xlsx sheet "Nova" cell M7`, `plan.xlsx sheet
// "Nova" cells M7 and N7`; empty for a show row that was read from no sheet.
std::string day_cells(const ShowInfo& show, const std::vector<int>& days);

// The placement of a placement variable x(i, j, k).
Placement placement_of(const ChannelModel& cm, lp::VarId var);

}  // namespace spotplan::diagnosis
