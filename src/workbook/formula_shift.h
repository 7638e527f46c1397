// Moving a formula's relative references, for writing out the members of a shared formula.
#pragma once

#include <string>
#include <string_view>

namespace spotplan::workbook {

// The formula as it reads in a cell rows_down and cols_right away from where it is written:
// references without '$' move, absolute parts stay, strings, quoted sheet names and
// bracketed parts are left alone. A reference moved off the grid becomes #REF!.
std::string shift_formula(std::string_view formula, int rows_down, int cols_right);

}  // namespace spotplan::workbook
