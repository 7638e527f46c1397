// Brief and buying-conditions fixtures: cell grids that become an in-memory sheet or a
// real .xlsx written with libxlsxwriter (dates as date cells, numbers as numbers,
// formulas with a cached result).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "inputs/config.h"
#include "support/memory_sheet.h"
#include "workbook/value.h"

namespace spotplan::testing {

// A formula and the result that the spreadsheet application stored for it (a number or a
// text).
struct FormulaCell {
  std::string formula;
  Value cached;
};

// The cells of one worksheet; rows and columns count from 1.
class SheetCells {
 public:
  SheetCells& set(int row, int col, Value value);
  SheetCells& set_formula(int row, int col, std::string formula, Value cached);
  SheetCells& clear(int row, int col);
  // The value a reader sees: a formula gives its cached result.
  Value at(int row, int col) const;
  const std::map<std::pair<int, int>, std::variant<Value, FormulaCell>>& cells() const { return cells_; }
  // An in-memory sheet with the same values (formulas as their cached results).
  MemorySheet to_memory(std::string file_name, std::string sheet_name = "Sheet1") const;

 private:
  std::map<std::pair<int, int>, std::variant<Value, FormulaCell>> cells_;
};

struct SheetSpec {
  std::string name;
  SheetCells cells;
};

// Writes the sheets in order, `active` being the index of the selected sheet; throws when
// libxlsxwriter fails.
void write_xlsx(const std::filesystem::path& path, const std::vector<SheetSpec>& sheets, std::size_t active = 0);

DateTime date_time(int year, unsigned month, unsigned day, int hour = 0, int minute = 0);
Date date_of(int year, unsigned month, unsigned day);

// The shape of a generated brief; the campaign runs from 6 to 26 May 2024.
struct BriefShape {
  int spots = 2;     // 30 s, 20 s, 30 s, ... (the second is shorter than 30 s)
  int channels = 3;  // "Channel 1", "Channel 2", ... with keys channel1, channel2, ...
  int weeks = 3;     // ISO weeks 19, 20, ... with GRP budgets 30, 50, 20, 10, 10, ...
};

// Rows of a generated brief's regions.
struct BriefRows {
  int first_spot = 9;
  int header = 0;         // "TV channel"
  int first_channel = 0;  // the channel rows follow, one per channel
  int end = 0;            // "Total"
  int day_part = 0;       // "Day part", "ISO week" and the week numbers
  int params = 0;         // "Max same show in 3 days"
};
BriefRows brief_rows(const BriefShape& shape = {});

// The brief layout that the generated briefs follow (six spot labels "A" to "F").
Json brief_layout();
// The column of a layout member ("tv_info_aff_col") in brief_layout().
int brief_col(const std::string& key);
SheetCells brief_cells(const BriefShape& shape = {});

// One TV group column of a buying-conditions sheet: the name in row 1, the NPT and PT
// prices, and SCOEF1 to SCOEF12 as 1 + month / 100.
struct GroupColumn {
  std::string name;
  double npt = 0;
  double pt = 0;
};
SheetCells buying_cells(const std::vector<GroupColumn>& groups);
// brief.xlsx and buying_conditions.xlsx as single-sheet workbooks of these cells.
void write_brief_xlsx(const std::filesystem::path& path, const SheetCells& cells = brief_cells());
void write_buying_xlsx(const std::filesystem::path& path, const SheetCells& cells);
// config.json with brief_layout() as "brief" and the given tv_groups.
Json config_with_groups(const Json& tv_groups);

}  // namespace spotplan::testing
