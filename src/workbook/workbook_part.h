// xl/workbook.xml: the sheets in workbook order, the active sheet and the date system.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace spotplan::workbook {

struct SheetEntry {
  std::string name;
  std::string relationship_id;
};

struct WorkbookPart {
  std::vector<SheetEntry> sheets;
  std::size_t active_tab = 0;  // 0-based index into sheets, as the first workbook view gives it
  bool date1904 = false;
};

WorkbookPart parse_workbook_part(pugi::xml_node workbook);

}  // namespace spotplan::workbook
