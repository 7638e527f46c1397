// The one exception type of the workbook layer: a reason that open_workbook or
// save_workbook turns into its message, prefixed with the file name.
#pragma once

#include <stdexcept>
#include <string>

namespace spotplan::workbook {

struct WorkbookError : std::runtime_error {
  explicit WorkbookError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace spotplan::workbook
