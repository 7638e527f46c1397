// The cells of one worksheet, indexed for fast lookups by row and column: rows in
// ascending order with a direct slot per row number, cells ascending by column.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "workbook/value.h"

namespace spotplan::workbook {

inline constexpr std::uint32_t no_value = std::numeric_limits<std::uint32_t>::max();

// Most cells of a plan are styled but empty: values live apart, so a cell costs 12 bytes.
struct CellRecord {
  int col = 0;
  std::uint32_t style = 0;
  std::uint32_t value = no_value;  // position in the sheet's values, or no_value
};

struct RowRecord {
  int row = 0;
  bool hidden = false;
  bool custom_format = false;  // the row's style applies to its new cells
  std::uint32_t style = 0;
  std::vector<CellRecord> cells;  // ascending by column
};

struct ColumnStyle {
  int min = 0;
  int max = 0;
  std::uint32_t style = 0;
};

class SheetIndex {
 public:
  // Building: rows and cells may come in any order; finish() sorts them.
  RowRecord& add_row(int row);
  void add_column_style(ColumnStyle style) { columns_.push_back(style); }
  void finish();

  // Formula cells are few: they are kept apart from the cell records, by row and column.
  void mark_formula(int row, int col) { formulas_.emplace_back(row, col); }
  bool has_formula(int row, int col) const;
  void clear_formula(int row, int col);

  const RowRecord* find_row(int row) const;
  const CellRecord* find_cell(int row, int col) const;
  // The cell, created with that style (and its row) when it does not exist yet.
  CellRecord& cell_for_write(int row, int col, std::uint32_t new_cell_style);
  // The style a cell without a record shows: its row's when customFormat, else its column's.
  std::uint32_t inherited_style(int row, int col) const;
  int last_row() const { return rows_.empty() ? 0 : rows_.back().row; }

  // A cell's value (empty for no_value), and setting it.
  const Value& value_of(const CellRecord& cell) const { return cell.value == no_value ? empty_ : values_[cell.value]; }
  std::uint32_t add_value(Value value);
  void set_value(CellRecord& cell, Value value);

 private:
  RowRecord* mutable_row(int row) { return const_cast<RowRecord*>(find_row(row)); }
  void rebuild_slots();

  std::vector<RowRecord> rows_;
  std::vector<std::int32_t> slots_;  // row number to position in rows_, or -1; empty when rows are sparse
  std::vector<ColumnStyle> columns_;
  std::vector<Value> values_;
  std::vector<std::pair<int, int>> formulas_;  // sorted by finish()
  Value empty_;
  bool sorted_ = true;
};

}  // namespace spotplan::workbook
