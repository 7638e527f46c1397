// Wording shared by the messages about plan cells.
#pragma once

#include <string>

#include "workbook/value.h"
#include "workbook/workbook.h"

namespace spotplan {

// `plan.xlsx sheet "Channel 1" cell F12`
std::string cell_place(const workbook::Sheet& ws, int row, int col);
// `plan.xlsx sheet "Channel 1"`
std::string sheet_place(const workbook::Sheet& ws);
// What a cell holds, for messages: `the text "n/a"`, `an empty cell`, `the number 12.5`.
std::string describe_value(const Value& value);

}  // namespace spotplan
