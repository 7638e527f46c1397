// An in-memory worksheet for reader and writer tests that need no .xlsx file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "workbook/workbook.h"

namespace spotplan::testing {

class MemorySheet : public workbook::Sheet {
 public:
  explicit MemorySheet(std::string name = "Sheet1", std::string file = "test.xlsx")
      : name_(std::move(name)), file_(std::move(file)) {}

  MemorySheet& set(int row, int col, Value value) {
    cells_[{row, col}] = std::move(value);
    if (row > last_row_) last_row_ = row;
    return *this;
  }
  MemorySheet& hide_row(int row) {
    hidden_.insert(row);
    if (row > last_row_) last_row_ = row;
    return *this;
  }
  MemorySheet& fill(int row, int col, std::string argb) {
    fills_[{row, col}] = std::move(argb);
    return *this;
  }
  // Marks the cell as a formula cell; its value stands for the cached result.
  MemorySheet& formula(int row, int col) {
    formulas_.insert({row, col});
    return *this;
  }
  // A sheet of a workbook with this many sheets (a lone sheet by default).
  MemorySheet& in_workbook_of(std::size_t sheets) {
    workbook_sheets_ = sheets;
    return *this;
  }

  const std::string& name() const override { return name_; }
  const std::string& file_name() const override { return file_; }
  std::size_t workbook_sheet_count() const override { return workbook_sheets_; }
  Value cell(int row, int col) const override {
    auto it = cells_.find({row, col});
    return it == cells_.end() ? Value{} : it->second;
  }
  bool row_hidden(int row) const override { return hidden_.count(row) != 0; }
  bool has_formula(int row, int col) const override { return formulas_.count({row, col}) != 0; }
  std::string fill_argb(int row, int col) const override {
    auto it = fills_.find({row, col});
    return it == fills_.end() ? "00000000" : it->second;
  }
  int last_row() const override { return last_row_; }
  void set_text(int row, int col, std::string_view text) override {
    if (text.empty()) {
      cells_.erase({row, col});
    } else {
      set(row, col, std::string(text));
    }
    formulas_.erase({row, col});
  }
  void keep_formula_result(int row, int col) override { kept_.insert({row, col}); }
  // Whether the writer kept the formula cell as it is.
  bool kept(int row, int col) const { return kept_.count({row, col}) != 0; }

 private:
  std::string name_;
  std::string file_;
  std::map<std::pair<int, int>, Value> cells_;
  std::set<int> hidden_;
  std::map<std::pair<int, int>, std::string> fills_;
  std::set<std::pair<int, int>> formulas_;
  std::set<std::pair<int, int>> kept_;
  std::size_t workbook_sheets_ = 1;
  int last_row_ = 0;
};

}  // namespace spotplan::testing
