// The shared strings table and the string items it shares with inline strings.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace spotplan::workbook {

// The text of a string item (<si> or <is>): one <t>, or the <t> of each rich-text run
// joined; phonetic runs (<rPh>) are left out and _xHHHH_ escapes decoded.
std::string string_item_text(pugi::xml_node item);

// The texts of xl/sharedStrings.xml in table order.
std::vector<std::string> parse_shared_strings(pugi::xml_node sst);

}  // namespace spotplan::workbook
