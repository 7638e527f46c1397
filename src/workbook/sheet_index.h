// The cells of one worksheet, indexed for fast lookups by row and column: rows in
// ascending order with a direct slot per row number, cells ascending by column.
#pragma once

#include <cstdint>
#include <vector>

#include "workbook/value.h"

namespace spotplan::workbook {

struct CellRecord {
  int col = 0;
  std::uint32_t style = 0;
  Value value;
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

  const RowRecord* find_row(int row) const;
  const CellRecord* find_cell(int row, int col) const;
  // The cell, created with that style (and its row) when it does not exist yet.
  CellRecord& cell_for_write(int row, int col, std::uint32_t new_cell_style);
  // The style a cell without a record shows: its row's when customFormat, else its column's.
  std::uint32_t inherited_style(int row, int col) const;
  int last_row() const { return rows_.empty() ? 0 : rows_.back().row; }

 private:
  RowRecord* mutable_row(int row) { return const_cast<RowRecord*>(find_row(row)); }
  void rebuild_slots();

  std::vector<RowRecord> rows_;
  std::vector<std::int32_t> slots_;  // row number to position in rows_, or -1; empty when rows are sparse
  std::vector<ColumnStyle> columns_;
  bool sorted_ = true;
};

}  // namespace spotplan::workbook
