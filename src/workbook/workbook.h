// Reading and patching .xlsx workbooks: the thin layer over libzip and pugixml that
// every reader and the plan writer use.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/value.h"

namespace spotplan::workbook {

enum class Mode {
  cached_values,  // a formula cell yields its stored result; the workbook is read only
  keep_formulas,  // formula cells keep their formulas through a save (the output plan)
};

class Workbook;

// One worksheet of an open workbook. Rows and columns count from 1 (column A is 1).
class Sheet {
 public:
  virtual ~Sheet() = default;
  virtual const std::string& name() const = 0;
  // The workbook's file name as it was opened ("plan.xlsx"), for messages.
  virtual const std::string& file_name() const = 0;
  // How many sheets the sheet's workbook has: messages name the sheet when there are more.
  virtual std::size_t workbook_sheet_count() const = 0;
  // The value of a cell; empty beyond the used area. A formula cell yields its cached value.
  virtual Value cell(int row, int col) const = 0;
  virtual bool row_hidden(int row) const = 0;
  // Whether the cell holds a formula, in either mode (cell() gives its cached value).
  virtual bool has_formula(int row, int col) const = 0;
  // Foreground colour of the cell's pattern fill as eight upper-case ARGB hex digits, the
  // alpha always FF (a pattern fill is opaque); "00000000" without a pattern fill.
  virtual std::string fill_argb(int row, int col) const = 0;
  // Last row that holds a cell or a row record (0 for an empty sheet).
  virtual int last_row() const = 0;
  // Sets a cell to a text, keeping its style; the empty text leaves the cell without a value.
  virtual void set_text(int row, int col, std::string_view text) = 0;
  // Keeps a formula cell exactly as it is through the save, its stored result included,
  // where a save drops the stored results of the formulas of the sheets it writes.
  virtual void keep_formula_result(int row, int col) = 0;
};

class Workbook {
 public:
  virtual ~Workbook() = default;
  virtual const std::string& file_name() const = 0;
  virtual std::size_t sheet_count() const = 0;
  // Sheet names in workbook order.
  virtual std::vector<std::string> sheet_names() const = 0;
  virtual Sheet& sheet_at(std::size_t index) = 0;
  // The sheet of that exact name, or nullptr.
  virtual Sheet* sheet_by_name(std::string_view name) = 0;
  // The sheet that was selected when the workbook was last saved (the first when unknown).
  virtual Sheet& active_sheet() = 0;
};

struct OpenResult {
  std::unique_ptr<Workbook> workbook;  // null when opening failed
  std::string error;                   // "plan.xlsx: ..." naming the file and the reason
  explicit operator bool() const { return workbook != nullptr; }
};

// Opens path; the message names the file as given.
OpenResult open_workbook(const std::filesystem::path& path, Mode mode);

struct SaveResult {
  bool ok = false;
  std::string error;  // the target and the reason when !ok
  explicit operator bool() const { return ok; }
};

// Saves a workbook opened in keep_formulas mode to path, atomically (files/atomic_replace.h:
// a temporary file in the same folder, flushed, renamed over path). Every part that was not
// edited is copied byte for byte.
SaveResult save_workbook(Workbook& workbook, const std::filesystem::path& path);

}  // namespace spotplan::workbook
