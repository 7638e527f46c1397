// An in-memory workbook of MemorySheets, for the tests of sheet selection.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/memory_sheet.h"

namespace spotplan::testing {

class MemoryWorkbook : public workbook::Workbook {
 public:
  explicit MemoryWorkbook(std::string file = "plan.xlsx") : file_(std::move(file)) {}

  MemorySheet& add_sheet(const std::string& name) {
    MemorySheet& added = sheets_.emplace_back(name, file_);
    for (auto& sheet : sheets_) sheet.in_workbook_of(sheets_.size());
    return added;
  }

  const std::string& file_name() const override { return file_; }
  std::size_t sheet_count() const override { return sheets_.size(); }
  std::vector<std::string> sheet_names() const override {
    std::vector<std::string> names;
    for (const auto& sheet : sheets_) names.push_back(sheet.name());
    return names;
  }
  workbook::Sheet& sheet_at(std::size_t index) override { return sheets_.at(index); }
  workbook::Sheet* sheet_by_name(std::string_view name) override {
    for (auto& sheet : sheets_) {
      if (sheet.name() == name) return &sheet;
    }
    return nullptr;
  }
  workbook::Sheet& active_sheet() override {
    if (sheets_.empty()) throw std::logic_error("workbook without sheets");
    return sheets_.front();
  }

 private:
  std::string file_;
  std::deque<MemorySheet> sheets_;  // stable addresses
};

}  // namespace spotplan::testing
