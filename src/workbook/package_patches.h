// The edits besides the written sheets that make applications compute formulas afresh:
// full calculation on load, and no calculation chain (with its relationship and content type).
#pragma once

#include <string>
#include <string_view>

#include "workbook/xml_part.h"

namespace spotplan::workbook {

// Sets <calcPr fullCalcOnLoad="1"/> in a workbook part, adding calcPr in schema order.
void set_full_calc_on_load(pugi::xml_node workbook);

// Removes the relationships whose type ends in "/" + kind; whether any was removed.
bool remove_relationships_of_kind(pugi::xml_node relationships, std::string_view kind);

// Removes the content-type override of a part ("xl/calcChain.xml"); whether it was there.
bool remove_content_type_override(pugi::xml_node types, std::string_view part_name);

}  // namespace spotplan::workbook
