#include "workbook/sheet_index.h"

#include <algorithm>

namespace spotplan::workbook {

namespace {

// Cells of one column keep the last record, as a later entry in the file overrides.
void sort_cells(std::vector<CellRecord>& cells) {
  if (std::is_sorted(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.col <= b.col; })) return;
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.col < b.col; });
  std::vector<CellRecord> unique;
  for (auto& cell : cells) {
    if (!unique.empty() && unique.back().col == cell.col) {
      unique.back() = std::move(cell);
    } else {
      unique.push_back(std::move(cell));
    }
  }
  cells = std::move(unique);
}

}  // namespace

RowRecord& SheetIndex::add_row(int row) {
  if (!rows_.empty() && rows_.back().row >= row) sorted_ = false;
  rows_.push_back(RowRecord{row, false, false, 0, {}});
  return rows_.back();
}

void SheetIndex::finish() {
  if (!sorted_) {
    std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    std::vector<RowRecord> merged;
    for (auto& row : rows_) {
      if (!merged.empty() && merged.back().row == row.row) {
        auto& into = merged.back();
        into.hidden = row.hidden, into.custom_format = row.custom_format, into.style = row.style;
        for (auto& cell : row.cells) into.cells.push_back(std::move(cell));
      } else {
        merged.push_back(std::move(row));
      }
    }
    rows_ = std::move(merged);
    sorted_ = true;
  }
  for (auto& row : rows_) sort_cells(row.cells);
  std::sort(formulas_.begin(), formulas_.end());
  formulas_.erase(std::unique(formulas_.begin(), formulas_.end()), formulas_.end());
  rebuild_slots();
}

bool SheetIndex::has_formula(int row, int col) const {
  return std::binary_search(formulas_.begin(), formulas_.end(), std::pair{row, col});
}

void SheetIndex::clear_formula(int row, int col) {
  const auto it = std::lower_bound(formulas_.begin(), formulas_.end(), std::pair{row, col});
  if (it != formulas_.end() && *it == std::pair{row, col}) formulas_.erase(it);
}

void SheetIndex::rebuild_slots() {
  slots_.clear();
  const auto last = static_cast<std::size_t>(last_row());
  // A direct slot per row number unless the rows are few and far between.
  if (last > (std::size_t{1} << 16) && last > 16 * rows_.size()) return;
  slots_.assign(last + 1, -1);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    slots_[static_cast<std::size_t>(rows_[i].row)] = static_cast<std::int32_t>(i);
}

const RowRecord* SheetIndex::find_row(int row) const {
  if (row < 1) return nullptr;
  if (!slots_.empty() || rows_.empty()) {
    if (static_cast<std::size_t>(row) >= slots_.size()) return nullptr;
    const auto slot = slots_[static_cast<std::size_t>(row)];
    return slot < 0 ? nullptr : &rows_[static_cast<std::size_t>(slot)];
  }
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), row, [](const auto& r, int n) { return r.row < n; });
  return it != rows_.end() && it->row == row ? &*it : nullptr;
}

const CellRecord* SheetIndex::find_cell(int row, int col) const {
  const auto* record = find_row(row);
  if (record == nullptr || record->cells.empty()) return nullptr;
  const auto& cells = record->cells;
  // Rows are mostly dense: the column's position is usually its offset from the first cell.
  const auto guess = static_cast<std::size_t>(col - cells.front().col);
  if (col >= cells.front().col && guess < cells.size() && cells[guess].col == col) return &cells[guess];
  const auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const auto& c, int n) { return c.col < n; });
  return it != cells.end() && it->col == col ? &*it : nullptr;
}

std::uint32_t SheetIndex::inherited_style(int row, int col) const {
  if (const auto* record = find_row(row); record != nullptr && record->custom_format) return record->style;
  for (const auto& column : columns_) {
    if (col >= column.min && col <= column.max) return column.style;
  }
  return 0;
}

std::uint32_t SheetIndex::add_value(Value value) {
  if (is_empty(value)) return no_value;
  values_.push_back(std::move(value));
  return static_cast<std::uint32_t>(values_.size() - 1);
}

void SheetIndex::set_value(CellRecord& cell, Value value) {
  if (cell.value != no_value) {
    values_[cell.value] = std::move(value);  // an emptied value keeps its slot for a later text
  } else {
    cell.value = add_value(std::move(value));
  }
}

CellRecord& SheetIndex::cell_for_write(int row, int col, std::uint32_t new_cell_style) {
  auto* record = mutable_row(row);
  if (record == nullptr) {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), row, [](const auto& r, int n) { return r.row < n; });
    record = &*rows_.insert(it, RowRecord{row, false, false, 0, {}});
    rebuild_slots();
  }
  auto& cells = record->cells;
  const auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const auto& c, int n) { return c.col < n; });
  if (it != cells.end() && it->col == col) return *it;
  return *cells.insert(it, CellRecord{col, new_cell_style, no_value});
}

}  // namespace spotplan::workbook
