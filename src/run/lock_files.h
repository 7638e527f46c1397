// Signs that a spreadsheet application has a file open.
#pragma once

#include <string>
#include <vector>

namespace spotplan {

// The lock files beside `file` (a name in the current folder) that LibreOffice
// (".~lock.NAME#") and Excel ("~$NAME") keep while they have it open.
std::vector<std::string> lock_files_beside(const std::string& file);

}  // namespace spotplan
