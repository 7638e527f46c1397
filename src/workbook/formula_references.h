// Which formulas may depend on the cells of other sheets, so that their stored results are
// dropped on save and applications that do not recalculate on load show fresh results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spotplan::workbook {

class ZipPackage;

// Whether a formula's text refers to the sheet of that name (Name!A1 or 'Name'!A1,
// letter case aside), not counting references into other workbooks ([1]Name!A1).
bool formula_refers_to_sheet(std::string_view formula, std::string_view sheet_name);

// Whether any formula of a sheet part refers to one of the sheets; reads the part as it is
// inflated.
bool sheet_part_refers_to_any(ZipPackage& package, const std::string& part_name,
                              const std::vector<std::string>& sheet_names);

}  // namespace spotplan::workbook
