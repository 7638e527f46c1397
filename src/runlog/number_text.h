// Amounts as the console shows them to a reader, not to a script.
#pragma once

#include <string>

namespace spotplan {

// Two decimals with thousands separated by commas: 75,535.34, -1,200.00.
std::string grouped_amount(double value);

}  // namespace spotplan
