// How the diagnosis writes its numbers, and where a placement lies.
#pragma once

#include <string>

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

struct Placement {
  int show = 0;
  int day = 0;
  int spot = 0;
};

// The placement of a placement variable x(i, j, k).
Placement placement_of(const ChannelModel& cm, lp::VarId var);

}  // namespace spotplan::diagnosis
