// Edits one sheet part for a save: sets cells to texts (kept in order, styles kept), takes
// overwritten formulas out of shared-formula groups, and drops the cached results of
// formula cells so that applications compute them afresh, but for the cells that the
// caller keeps as they are.
//
// The part is never held whole, nor a tree of it: the save reads it twice as it is
// inflated, once to find where the rows to change lie and once to copy it, every other
// byte as it was, each changed row parsed and written on its own. A plan of a million rows
// thus costs its longest row, not a tree several times its text.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "workbook/deflated_part.h"

namespace spotplan::workbook {

class ZipPackage;

// Cells by row and column.
using CellSet = std::set<std::pair<int, int>>;

class SheetEditor {
 public:
  // `kept_results`, when given, names formula cells whose stored results stay through the
  // save; it must outlive the editor.
  SheetEditor(ZipPackage& package, std::string part_name, const CellSet* kept_results = nullptr)
      : package_(package), part_name_(std::move(part_name)), kept_results_(kept_results) {}

  // Sets a cell to a text as an inline string; the empty text leaves the cell without a
  // value (a cell that does not exist stays so). A new cell gets new_cell_style.
  // Overwriting a formula removes it; a shared formula's other cells get their own
  // formulas first. Takes effect in serialize.
  void set_text(int row, int col, std::string_view text, std::uint32_t new_cell_style);
  // The part as it is to be saved, compressed. Throws WorkbookError.
  DeflatedPart serialize();
  // Whether the save overwrote a formula (known after serialize).
  bool removed_formula() const { return removed_formula_; }

  struct Edit {
    std::string text;
    std::uint32_t style = 0;
  };

 private:
  ZipPackage& package_;
  std::string part_name_;
  const CellSet* kept_results_;
  std::map<int, std::map<int, Edit>> edits_;  // by row, then column
  bool removed_formula_ = false;
};

}  // namespace spotplan::workbook
