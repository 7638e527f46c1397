// Plan workbooks for the end-to-end tests and the demo generator: sheets of cells (values
// and formulas with cached results) with pattern fills and hidden rows, written with
// libxlsxwriter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/xlsx_fixtures.h"

namespace spotplan::testing {

struct PlanSheetSpec {
  std::string name;
  SheetCells cells;
  std::map<std::pair<int, int>, std::uint32_t> fills;  // solid pattern fill, RGB (0xFF0000 is read as FFFF0000)
  std::set<int> hidden_rows;
  std::map<int, double> column_widths;           // by column number
  std::string date_format = "yyyy-mm-dd hh:mm";  // number format of the date-time cells

  PlanSheetSpec& fill(int row, int col, std::uint32_t rgb) {
    fills[{row, col}] = rgb;
    return *this;
  }
  PlanSheetSpec& hide_row(int row) {
    hidden_rows.insert(row);
    return *this;
  }
};

// Writes the sheets in order, `active` being the index of the selected sheet; throws when
// libxlsxwriter fails.
void write_plan_xlsx(const std::filesystem::path& path, const std::vector<PlanSheetSpec>& sheets,
                     std::size_t active = 0);

// "J" for 10: column letters for formulas.
std::string column_letters(int col);

}  // namespace spotplan::testing
