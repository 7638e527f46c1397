// The shared strings table, read as it is inflated.
#pragma once

#include <string>
#include <vector>

namespace spotplan::workbook {

class ZipPackage;

// The texts of the shared strings part in table order. A string item (<si>) is one <t>,
// or the <t> of each rich-text run joined; phonetic runs (<rPh>) are left out and _xHHHH_
// escapes decoded. Throws WorkbookError on malformed XML.
std::vector<std::string> read_shared_strings(ZipPackage& package, const std::string& part_name);

}  // namespace spotplan::workbook
