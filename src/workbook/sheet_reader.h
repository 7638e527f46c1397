// Reads a sheet part into a SheetIndex as it is inflated: rows with their hidden flag and
// style, cells with their style and value, column styles.
#pragma once

#include <string>

#include "workbook/cell_value.h"
#include "workbook/sheet_index.h"
#include "workbook/styles.h"

namespace spotplan::workbook {

class ZipPackage;

struct SheetContent {
  SheetIndex index;
  // A worksheet, or a macro sheet of an .xlsm file (<xm:macrosheet>, with the worksheet's
  // sheetData). Chart and dialog sheets hold no cells and give an empty index.
  bool has_cells = false;
};

// A <row> or <c> without r follows the previous one. Throws WorkbookError naming the part
// and the reference for a reference outside the grid or a cell outside its row, and for
// malformed XML.
SheetContent read_sheet(ZipPackage& package, const std::string& part_name, const Styles& styles,
                        const ValueContext& context);

// Whether the root element's local name is one of a sheet with cells.
bool has_cells(std::string_view root_name);

}  // namespace spotplan::workbook
