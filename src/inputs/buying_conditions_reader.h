#pragma once

#include "inputs/config.h"
#include "inputs/number_ranges.h"
#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// A group's value and the cell it came from, so that a value that is no number can be
// reported with its cell when a channel needs it.
struct BuyingValue {
  Value value;
  int row = 0;
  int col = 0;
  std::string place;  // the workbook, and its sheet when it has several, for messages
};

struct BuyingConditions {
  InsertionMap<std::string, BuyingValue> npt_prices;
  InsertionMap<std::string, BuyingValue> pt_prices;
  InsertionMap<std::string, BuyingValue> scoefs;
};

// Reads the buying conditions of the campaign's month (1 to 12), keyed by TV group key.
BuyingConditions extract_buying_conditions(const workbook::Sheet& ws, const Json& conf, int month);

// The number a group's cell holds, for a channel of that group; anything else, or a number
// out of range, ends the run with a message naming the buying_conditions.xlsx cell. `what`
// names the value for the message ("NPT price", "PT price", "seasonal coefficient"), `group`
// the TV group key.
Number buying_number(const BuyingValue& value, std::string_view what, const std::string& group,
                     const NumberRange& range);

}  // namespace spotplan
