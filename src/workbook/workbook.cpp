#include "workbook/workbook.h"

namespace spotplan::workbook {

OpenResult open_workbook(const std::filesystem::path& path, Mode) {
  return {nullptr, path.string() + ": the workbook reader is not built yet"};
}

SaveResult save_workbook(Workbook&, const std::filesystem::path& path) {
  return {false, path.string() + ": the workbook writer is not built yet"};
}

}  // namespace spotplan::workbook
