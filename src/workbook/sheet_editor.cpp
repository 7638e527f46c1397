#include "workbook/sheet_editor.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "workbook/cell_ref.h"
#include "workbook/formula_shift.h"
#include "workbook/ooxml_text.h"

namespace spotplan::workbook {

namespace {

// Worksheet children that come after sheetData, for a part that lacks one.
constexpr std::array<std::string_view, 33> after_sheet_data = {"sheetCalcPr",
                                                               "sheetProtection",
                                                               "protectedRanges",
                                                               "scenarios",
                                                               "autoFilter",
                                                               "sortState",
                                                               "dataConsolidate",
                                                               "customSheetViews",
                                                               "mergeCells",
                                                               "phoneticPr",
                                                               "conditionalFormatting",
                                                               "dataValidations",
                                                               "hyperlinks",
                                                               "printOptions",
                                                               "pageMargins",
                                                               "pageSetup",
                                                               "headerFooter",
                                                               "rowBreaks",
                                                               "colBreaks",
                                                               "customProperties",
                                                               "cellWatches",
                                                               "ignoredErrors",
                                                               "smartTags",
                                                               "drawing",
                                                               "legacyDrawing",
                                                               "legacyDrawingHF",
                                                               "drawingHF",
                                                               "picture",
                                                               "oleObjects",
                                                               "controls",
                                                               "webPublishItems",
                                                               "tableParts",
                                                               "extLst"};

std::string_view prefix_of(pugi::xml_node node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1);
}

// The prefix of the sheet's own elements (sheetData, row, c): that of sheetData when there
// is one, else the one that the root binds to the spreadsheet namespace. A macro sheet's
// root has a prefix of its own (<xm:macrosheet>) while its children have none.
std::string cell_element_prefix(pugi::xml_node root, pugi::xml_node sheet_data) {
  if (sheet_data) return std::string(prefix_of(sheet_data));
  for (auto attribute = root.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const std::string_view name = attribute.name();
    const std::string_view uri = attribute.value();
    if (!uri.ends_with("/spreadsheetml/2006/main") && !uri.ends_with("/ooxml/spreadsheetml/main")) continue;
    if (name == "xmlns") return {};
    if (name.starts_with("xmlns:")) return std::string(name.substr(6)) + ":";
  }
  return std::string(prefix_of(root));
}

// Inserts a child before the parent's extLst (which must stay last), else at the end.
pugi::xml_node insert_before_extension(pugi::xml_node parent, const std::string& name) {
  if (const auto ext = child_named(parent, "extLst")) return parent.insert_child_before(name.c_str(), ext);
  return parent.append_child(name.c_str());
}

// "A1:C5" or "A1" widened to hold the cell.
std::string widened_range(std::string_view range, int row, int col) {
  const auto colon = range.find(':');
  const auto first = parse_cell_ref(range.substr(0, colon));
  const auto last = colon == std::string_view::npos ? first : parse_cell_ref(range.substr(colon + 1));
  if (!first || !last) return std::string(range);
  const int top = std::min(first->row, row), left = std::min(first->col, col);
  const int bottom = std::max(last->row, row), right = std::max(last->col, col);
  if (top == bottom && left == right) return cell_ref_text(top, left);
  return cell_ref_text(top, left) + ":" + cell_ref_text(bottom, right);
}

}  // namespace

SheetEditor::SheetEditor(std::unique_ptr<XmlPart> part) : part_(std::move(part)) {
  auto worksheet = root_element(part_->doc);
  sheet_data_ = child_named(worksheet, "sheetData");
  prefix_ = cell_element_prefix(worksheet, sheet_data_);
  if (!sheet_data_) {
    pugi::xml_node next;
    for (auto child = worksheet.first_child(); child && !next; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::find(after_sheet_data.begin(), after_sheet_data.end(), local_name(child)) != after_sheet_data.end()) {
        next = child;
      }
    }
    const auto name = element_name("sheetData");
    sheet_data_ = next ? worksheet.insert_child_before(name.c_str(), next) : worksheet.append_child(name.c_str());
  }
  index_rows();
}

// Rows are indexed up front, their cells only when the row is written; shared formulas
// are collected on the way.
void SheetEditor::index_rows() {
  int previous_row = 0;
  for (auto row = sheet_data_.first_child(); row; row = row.next_sibling()) {
    if (row.type() != pugi::node_element || local_name(row) != "row") continue;
    auto r = row.attribute("r");
    const auto number = parse_row_number(r.value()).value_or(previous_row + 1);
    if (!r) row.prepend_attribute("r").set_value(number);  // rows that follow implicitly get explicit numbers
    previous_row = number;
    rows_[number].node = row;
    int previous_col = 0;
    for (auto cell = row.first_child(); cell; cell = cell.next_sibling()) {
      if (cell.type() != pugi::node_element || local_name(cell) != "c") continue;
      const auto parsed = parse_cell_ref(cell.attribute("r").value());
      const int col = parsed ? parsed->col : previous_col + 1;
      previous_col = col;
      const auto formula = child_named(cell, "f");
      if (!formula || std::string_view(formula.attribute("t").value()) != "shared") continue;
      auto& group = shared_groups_[formula.attribute("si").value()];
      const SharedMember member{number, col, formula};
      if (formula.attribute("ref")) {
        group.insert(group.begin(), member);
      } else {
        group.push_back(member);
      }
    }
  }
}

void SheetEditor::index_cells(int row, RowNode& entry) {
  entry.indexed = true;
  int previous_col = 0;
  for (auto cell = entry.node.first_child(); cell; cell = cell.next_sibling()) {
    if (cell.type() != pugi::node_element || local_name(cell) != "c") continue;
    auto ref = cell.attribute("r");
    const auto parsed = parse_cell_ref(ref.value());
    const int col = parsed ? parsed->col : previous_col + 1;
    if (!ref) cell.prepend_attribute("r").set_value(cell_ref_text(row, col).c_str());
    previous_col = col;
    entry.cells.push_back({col, cell});
  }
  std::stable_sort(entry.cells.begin(), entry.cells.end(), [](const auto& a, const auto& b) { return a.col < b.col; });
}

SheetEditor::RowNode& SheetEditor::row_for_write(int row) {
  if (const auto it = rows_.find(row); it != rows_.end()) {
    if (!it->second.indexed) index_cells(row, it->second);
    return it->second;
  }
  const auto next = rows_.upper_bound(row);
  const auto name = element_name("row");
  auto node = next != rows_.end() ? sheet_data_.insert_child_before(name.c_str(), next->second.node)
                                  : sheet_data_.append_child(name.c_str());
  node.append_attribute("r").set_value(row);
  return rows_[row] = RowNode{node, true, {}};
}

pugi::xml_node SheetEditor::cell_for_write(RowNode& row, int row_number, int col, std::uint32_t style) {
  auto& cells = row.cells;
  const auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const auto& c, int n) { return c.col < n; });
  if (it != cells.end() && it->col == col) return it->node;
  const auto name = element_name("c");
  auto node = it != cells.end() ? row.node.insert_child_before(name.c_str(), it->node)
                                : insert_before_extension(row.node, name);
  node.append_attribute("r").set_value(cell_ref_text(row_number, col).c_str());
  if (style != 0) node.append_attribute("s").set_value(style);
  cells.insert(it, CellNode{col, node});
  // spans is a hint of the row's columns; keep it true.
  if (auto spans = row.node.attribute("spans")) {
    const std::string_view text = spans.value();
    const auto colon = text.find(':');
    const int first = std::atoi(std::string(text.substr(0, colon)).c_str());
    const int last = colon == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(colon + 1)).c_str());
    if (text.find(' ') != std::string_view::npos || first < 1 || last < first) {
      row.node.remove_attribute(spans);
    } else if (col < first || col > last) {
      spans.set_value((std::to_string(std::min(first, col)) + ":" + std::to_string(std::max(last, col))).c_str());
    }
  }
  widen_dimension(row_number, col);
  return node;
}

void SheetEditor::widen_dimension(int row, int col) {
  const auto dimension = child_named(root_element(part_->doc), "dimension");
  if (auto ref = dimension.attribute("ref")) ref.set_value(widened_range(ref.value(), row, col).c_str());
}

void SheetEditor::unshare(const std::string& group_id) {
  const auto group = shared_groups_.find(group_id);
  if (group == shared_groups_.end() || group->second.empty()) return;
  const auto master = group->second.front();
  const std::string master_text = node_text(master.formula);
  for (auto member = group->second.begin() + 1; member != group->second.end(); ++member) {
    auto formula = member->formula;
    const auto own = shift_formula(master_text, member->row - master.row, member->col - master.col);
    if (own.empty()) {
      formula.parent().remove_child(formula);
      continue;
    }
    formula.remove_attribute("t");
    formula.remove_attribute("si");
    formula.remove_attribute("ref");
    while (formula.first_child()) formula.remove_child(formula.first_child());
    formula.text().set(own.c_str());
  }
  shared_groups_.erase(group);
}

void SheetEditor::remove_formula(pugi::xml_node cell, int row, int col) {
  const auto formula = child_named(cell, "f");
  if (!formula) return;
  removed_formula_ = true;
  if (std::string_view(formula.attribute("t").value()) == "shared") {
    const std::string group_id = formula.attribute("si").value();
    auto& group = shared_groups_[group_id];
    if (!group.empty() && group.front().row == row && group.front().col == col && formula.attribute("ref")) {
      unshare(group_id);
    } else {
      std::erase_if(group, [&](const SharedMember& m) { return m.row == row && m.col == col; });
    }
  }
  cell.remove_child(formula);
}

void SheetEditor::set_text(int row, int col, std::string_view text, std::uint32_t new_cell_style) {
  if (text.empty() && rows_.find(row) == rows_.end()) return;  // nothing to clear
  auto& row_node = row_for_write(row);
  if (text.empty() &&
      std::none_of(row_node.cells.begin(), row_node.cells.end(), [col](const auto& c) { return c.col == col; })) {
    return;
  }
  auto cell = cell_for_write(row_node, row, col, new_cell_style);
  remove_formula(cell, row, col);
  for (const char* name : {"v", "is"}) {
    while (const auto child = child_named(cell, name)) cell.remove_child(child);
  }
  for (const char* name : {"t", "cm", "vm"}) cell.remove_attribute(name);
  if (text.empty()) return;
  cell.append_attribute("t").set_value("inlineStr");
  auto inline_string = insert_before_extension(cell, element_name("is"));
  auto t = inline_string.append_child(element_name("t").c_str());
  if (needs_space_preserve(text)) t.append_attribute("xml:space").set_value("preserve");
  t.text().set(encode_ooxml_text(text).c_str());
}

DeflatedPart SheetEditor::serialize() {
  // A formula without a cached result is computed on load; a stale result would show.
  for (auto& [number, row] : rows_) {
    for (auto cell = row.node.first_child(); cell; cell = cell.next_sibling()) {
      if (cell.type() != pugi::node_element || local_name(cell) != "c" || !child_named(cell, "f")) continue;
      while (const auto value = child_named(cell, "v")) cell.remove_child(value);
      const std::string_view type = cell.attribute("t").value();
      if (!type.empty() && type != "inlineStr") cell.remove_attribute("t");
    }
  }
  DeflatingWriter writer;
  write_xml(part_->doc, writer);
  return writer.finish();
}

}  // namespace spotplan::workbook
