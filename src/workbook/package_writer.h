// Writing a changed package: a copy of the source file in which the edited parts are
// replaced and dropped parts removed; libzip copies every other entry's compressed bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "workbook/deflated_part.h"

namespace spotplan::workbook {

struct PartContent {
  std::string name;  // as stored in the archive
  DeflatedPart data;
};

// Copies the open source file byte for byte to destination.
void copy_file_bytes(int source_fd, const std::filesystem::path& destination);

// Writes destination as the source package with those parts replaced and removed.
// Throws WorkbookError with the reason.
void write_package(int source_fd, const std::filesystem::path& destination, const std::vector<PartContent>& replaced,
                   const std::vector<std::string>& removed);

}  // namespace spotplan::workbook
