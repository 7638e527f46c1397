// Numbers in brief and buying-conditions cells: a number cell, or a text that holds a
// plain decimal number ("12.5", " 30 ").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inputs/records.h"
#include "workbook/value.h"

namespace spotplan {

// The number a cell holds, keeping whether it is whole; nothing for any other value, and
// for a text whose reading is ambiguous (ambiguous_number). A text counts as whole when it
// has no decimal point.
std::optional<Number> number_in(const Value& value);

// A text whose only separator, a dot or a comma, is followed by exactly three digits, such
// as "18.000" or "1,500": written in one country it is 18 and 1.5, in another 18000 and
// 1500. Its two readings, or nothing for any other text.
struct AmbiguousNumber {
  double with_decimal_separator;    // 18, 1.5
  double with_thousands_separator;  // 18000, 1500
};
std::optional<AmbiguousNumber> ambiguous_number(std::string_view text);

// What a message refusing a cell that should hold a number adds when the cell holds such a
// text: `, which may mean 18 or 18000: enter the number as a number, not as a text`; else "".
std::string ambiguity_note(const Value& value);

}  // namespace spotplan
