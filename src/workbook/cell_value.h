// A cell's value from its stored type, text and number format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/number_formats.h"
#include "workbook/value.h"

namespace spotplan::workbook {

struct ValueContext {
  const std::vector<std::string>& shared_strings;
  bool date1904 = false;
};

// The stored parts of a cell: its t attribute, the text of <v> (nothing without one) and
// the text of its inline string <is>, escapes decoded (nothing without one).
struct StoredCell {
  std::string_view type;
  std::optional<std::string_view> value_text;
  std::optional<std::string_view> inline_text;
};

// Shared and inline strings, formula strings, booleans ("TRUE"), errors ("#N/A"), ISO
// dates, times and durations, and numbers: a whole number when the text has no '.', 'e' or 'E', else a real,
// a date-time or time of day when the number format says so. A number that cannot be
// read stays its text.
Value cell_value(const StoredCell& cell, DateKind date_kind, const ValueContext& context);

// A stored number ("42", "-1.5E3"): whole or real, or nothing for other text.
std::optional<Value> stored_number(std::string_view text);

}  // namespace spotplan::workbook
