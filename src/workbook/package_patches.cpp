#include "workbook/package_patches.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace spotplan::workbook {

namespace {

// Workbook children that come after calcPr.
constexpr std::array<std::string_view, 9> after_calc_pr = {"oleSize",        "customWorkbookViews", "pivotCaches",
                                                           "smartTagPr",     "smartTagTypes",       "webPublishing",
                                                           "fileRecoveryPr", "webPublishObjects",   "extLst"};

bool same_part(std::string_view a, std::string_view b) {
  if (!a.empty() && a.front() == '/') a.remove_prefix(1);
  if (!b.empty() && b.front() == '/') b.remove_prefix(1);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

void set_full_calc_on_load(pugi::xml_node workbook) {
  auto calc = child_named(workbook, "calcPr");
  if (!calc) {
    const std::string_view root_name = workbook.name();
    const auto colon = root_name.find(':');
    const std::string name =
        (colon == std::string_view::npos ? std::string() : std::string(root_name.substr(0, colon + 1))) + "calcPr";
    pugi::xml_node next;
    for (auto child = workbook.first_child(); child && !next; child = child.next_sibling()) {
      if (child.type() == pugi::node_element &&
          std::find(after_calc_pr.begin(), after_calc_pr.end(), local_name(child)) != after_calc_pr.end()) {
        next = child;
      }
    }
    calc = next ? workbook.insert_child_before(name.c_str(), next) : workbook.append_child(name.c_str());
  }
  auto flag = calc.attribute("fullCalcOnLoad");
  if (!flag) flag = calc.append_attribute("fullCalcOnLoad");
  flag.set_value("1");
}

bool remove_relationships_of_kind(pugi::xml_node relationships, std::string_view kind) {
  std::vector<pugi::xml_node> doomed;
  for (auto node = relationships.first_child(); node; node = node.next_sibling()) {
    const std::string_view type = node.attribute("Type").value();
    if (type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/') {
      doomed.push_back(node);
    }
  }
  for (auto node : doomed) relationships.remove_child(node);
  return !doomed.empty();
}

bool remove_content_type_override(pugi::xml_node types, std::string_view part_name) {
  std::vector<pugi::xml_node> doomed;
  for (auto node = types.first_child(); node; node = node.next_sibling()) {
    if (local_name(node) == "Override" && same_part(node.attribute("PartName").value(), part_name)) {
      doomed.push_back(node);
    }
  }
  for (auto node : doomed) types.remove_child(node);
  return !doomed.empty();
}

}  // namespace spotplan::workbook
