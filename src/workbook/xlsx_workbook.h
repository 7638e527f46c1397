// The workbook and sheets that open_workbook returns: every sheet indexed at open, the
// package kept open for edits and the save.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workbook/cell_value.h"
#include "workbook/sheet_editor.h"
#include "workbook/sheet_index.h"
#include "workbook/styles.h"
#include "workbook/workbook.h"
#include "workbook/zip_package.h"

namespace spotplan::workbook {

class XlsxWorkbook;

class XlsxSheet final : public Sheet {
 public:
  XlsxSheet(XlsxWorkbook& workbook, std::string name, std::string part_name, SheetIndex index, bool has_cells);

  const std::string& name() const override { return name_; }
  const std::string& file_name() const override;
  std::size_t workbook_sheet_count() const override;
  Value cell(int row, int col) const override;
  bool row_hidden(int row) const override;
  bool has_formula(int row, int col) const override { return index_.has_formula(row, col); }
  std::string fill_argb(int row, int col) const override;
  int last_row() const override { return index_.last_row(); }
  void set_text(int row, int col, std::string_view text) override;
  void keep_formula_result(int row, int col) override { kept_results_.insert({row, col}); }

  const std::string& part_name() const { return part_name_; }
  // A worksheet or a macro sheet: a sheet of cells that can be written.
  bool has_cells() const { return has_cells_; }
  // The edited part, or nothing when the sheet was not written.
  SheetEditor* editor() const { return editor_.get(); }
  // The formula cells whose stored results a save keeps.
  const CellSet& kept_results() const { return kept_results_; }

 private:
  XlsxWorkbook& workbook_;
  std::string name_;
  std::string part_name_;
  SheetIndex index_;
  bool has_cells_;
  CellSet kept_results_;
  std::unique_ptr<SheetEditor> editor_;
};

class XlsxWorkbook final : public Workbook {
 public:
  // Reads the package; throws WorkbookError with the reason.
  XlsxWorkbook(const std::filesystem::path& path, Mode mode, const PackageLimits& limits);

  const std::string& file_name() const override { return file_name_; }
  std::size_t sheet_count() const override { return sheets_.size(); }
  std::vector<std::string> sheet_names() const override;
  Sheet& sheet_at(std::size_t index) override { return *sheets_.at(index); }
  Sheet* sheet_by_name(std::string_view name) override;
  Sheet& active_sheet() override { return *sheets_.at(active_); }

  Mode mode() const { return mode_; }
  const Styles& styles() const { return styles_; }
  ZipPackage& package() { return *package_; }
  const std::string& workbook_part() const { return workbook_part_; }
  const std::optional<std::string>& calc_chain_part() const { return calc_chain_part_; }
  const std::vector<std::unique_ptr<XlsxSheet>>& sheets() const { return sheets_; }

 private:
  std::string file_name_;
  Mode mode_;
  std::unique_ptr<ZipPackage> package_;
  std::string workbook_part_;
  std::optional<std::string> calc_chain_part_;
  Styles styles_;
  std::vector<std::string> shared_strings_;
  std::vector<std::unique_ptr<XlsxSheet>> sheets_;
  std::size_t active_ = 0;
};

// open_workbook with other limits on the package (for tests of hostile input).
OpenResult open_workbook_with_limits(const std::filesystem::path& path, Mode mode, const PackageLimits& limits);

}  // namespace spotplan::workbook
