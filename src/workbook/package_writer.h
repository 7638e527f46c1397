// Writing a changed package: the source package with the edited parts replaced and dropped
// parts removed; libzip copies every other entry's compressed bytes. Everything is written
// through a file descriptor, so that libzip makes no temporary file of its own.
#pragma once

#include <string>
#include <vector>

#include "workbook/deflated_part.h"

namespace spotplan::workbook {

struct PartContent {
  std::string name;  // as stored in the archive
  DeflatedPart data;
};

// Copies the open source file byte for byte to the position of destination_fd.
// Throws WorkbookError with the reason.
void copy_file_bytes(int source_fd, int destination_fd);

// Writes the source package with those parts replaced and removed to destination_fd, an
// empty file open for reading and writing. Throws WorkbookError with the reason.
void write_package(int source_fd, int destination_fd, const std::vector<PartContent>& replaced,
                   const std::vector<std::string>& removed);

}  // namespace spotplan::workbook
