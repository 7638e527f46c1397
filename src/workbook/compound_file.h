// The names in the directory of an OLE compound file: what a file that is no zip package
// holds, so that a refusal can say why (an encrypted workbook, an old .xls workbook).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace spotplan::workbook {

// Whether the file begins with the compound file signature (D0 CF 11 E0 A1 B1 1A E1).
bool is_compound_file(int fd);

// The names of the storages and streams in the file's directory, those of ASCII letters
// only; nothing when the directory cannot be read. Bounded: a damaged or hostile file
// costs at most a few thousand small reads.
std::optional<std::vector<std::string>> compound_file_entry_names(int fd);

}  // namespace spotplan::workbook
