// A1-style cell references as worksheets store them ("B3"), within the sheet's grid.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spotplan::workbook {

inline constexpr int max_rows = 1048576;
inline constexpr int max_columns = 16384;

struct CellRef {
  int row = 0;
  int col = 0;
};

// "B3" gives row 3, column 2; nothing for anything else or a cell outside the grid.
std::optional<CellRef> parse_cell_ref(std::string_view text);
// "AB" gives 28; nothing for anything but 1 to 3 letters within the grid.
std::optional<int> parse_column_letters(std::string_view letters);
// A row number 1 to max_rows in decimal digits, or nothing.
std::optional<int> parse_row_number(std::string_view digits);
std::string column_letters(int col);
std::string cell_ref_text(int row, int col);

}  // namespace spotplan::workbook
