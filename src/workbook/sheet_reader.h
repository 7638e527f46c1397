// Reads a worksheet part into a SheetIndex: rows with their hidden flag and style, cells
// with their style and value, column styles.
#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "workbook/cell_value.h"
#include "workbook/sheet_index.h"
#include "workbook/styles.h"

namespace spotplan::workbook {

// Whether a sheet part's root holds cells: a worksheet, or a macro sheet of an .xlsm file
// (<xm:macrosheet>, with the worksheet's sheetData). Chart and dialog sheets hold none.
bool has_cells(pugi::xml_node root);

// Reads the root element of a sheet part (one without cells gives an empty index). A <row> or <c> without r follows the
// previous one. Throws WorkbookError naming the part and the reference for a reference outside the grid or a cell
// outside its row.
SheetIndex read_sheet(pugi::xml_node root, const Styles& styles, const ValueContext& context,
                      std::string_view part_name);

}  // namespace spotplan::workbook
