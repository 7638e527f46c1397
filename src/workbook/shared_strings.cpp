#include "workbook/shared_strings.h"

#include "workbook/ooxml_text.h"
#include "workbook/xml_part.h"

namespace spotplan::workbook {

std::string string_item_text(pugi::xml_node item) {
  std::string text;
  for (auto child = item.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const auto name = local_name(child);
    if (name == "t") {
      text += node_text(child);
    } else if (name == "r") {
      for (auto run_part = child.first_child(); run_part; run_part = run_part.next_sibling()) {
        if (run_part.type() == pugi::node_element && local_name(run_part) == "t") text += node_text(run_part);
      }
    }
  }
  return decode_ooxml_escapes(text);
}

std::vector<std::string> parse_shared_strings(pugi::xml_node sst) {
  std::vector<std::string> strings;
  for (auto item = sst.first_child(); item; item = item.next_sibling()) {
    if (item.type() == pugi::node_element && local_name(item) == "si") strings.push_back(string_item_text(item));
  }
  return strings;
}

}  // namespace spotplan::workbook
