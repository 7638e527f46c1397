// Numbers in brief and buying-conditions cells: a number cell, or a text that holds a
// plain decimal number ("12.5", " 30 ").
#pragma once

#include <optional>

#include "inputs/records.h"
#include "workbook/value.h"

namespace spotplan {

// The number a cell holds, keeping whether it is whole; nothing for any other value.
// A text counts as whole when it has no decimal point.
std::optional<Number> number_in(const Value& value);

}  // namespace spotplan
