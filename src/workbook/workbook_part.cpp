#include "workbook/workbook_part.h"

#include <charconv>

#include "workbook/xml_part.h"

namespace spotplan::workbook {

namespace {

// The sheet's r:id; the prefix of the relationships namespace varies between writers.
std::string relationship_id_of(pugi::xml_node sheet) {
  for (auto attribute = sheet.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const std::string_view name = attribute.name();
    if (name.find(':') != std::string_view::npos && local_name(attribute.name()) == "id") return attribute.value();
  }
  return {};
}

}  // namespace

WorkbookPart parse_workbook_part(pugi::xml_node workbook) {
  WorkbookPart part;
  part.date1904 = xsd_true(child_named(workbook, "workbookPr").attribute("date1904"));
  const auto view = child_named(child_named(workbook, "bookViews"), "workbookView");
  const std::string_view tab = view.attribute("activeTab").value();
  std::size_t active = 0;
  if (std::from_chars(tab.data(), tab.data() + tab.size(), active).ec == std::errc{}) part.active_tab = active;
  for (auto sheet = child_named(workbook, "sheets").first_child(); sheet; sheet = sheet.next_sibling()) {
    if (sheet.type() != pugi::node_element || local_name(sheet) != "sheet") continue;
    part.sheets.push_back({sheet.attribute("name").value(), relationship_id_of(sheet)});
  }
  if (part.active_tab >= part.sheets.size()) part.active_tab = 0;
  return part;
}

}  // namespace spotplan::workbook
