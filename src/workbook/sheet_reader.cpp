#include "workbook/sheet_reader.h"

#include <charconv>
#include <cstring>

#include "workbook/cell_ref.h"
#include "workbook/errors.h"
#include "workbook/xml_part.h"

namespace spotplan::workbook {

namespace {

std::uint32_t style_index(const char* text) {
  std::uint32_t value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

[[noreturn]] void bad_reference(std::string_view what, std::string_view text, std::string_view part_name) {
  throw WorkbookError("bad " + std::string(what) + " \"" + std::string(text) + "\" in part " + std::string(part_name));
}

void read_columns(pugi::xml_node cols, SheetIndex& index) {
  for (auto col = cols.first_child(); col; col = col.next_sibling()) {
    if (col.type() != pugi::node_element || local_name(col) != "col") continue;
    const int min = col.attribute("min").as_int(0);
    const int max = col.attribute("max").as_int(0);
    if (min >= 1 && max >= min) index.add_column_style({min, max, style_index(col.attribute("style").value())});
  }
}

void read_cell(pugi::xml_node c, RowRecord& row, SheetIndex& index, int& previous_col, const Styles& styles,
               const ValueContext& context, std::string_view part_name) {
  StoredCell stored;
  bool formula = false;
  std::uint32_t style = 0;
  int col = previous_col + 1;
  bool has_ref = false;
  for (auto attribute = c.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const std::string_view name = attribute.name();
    if (name == "r") {
      const auto ref = parse_cell_ref(attribute.value());
      if (!ref || ref->row != row.row) bad_reference("cell reference", attribute.value(), part_name);
      col = ref->col;
      has_ref = true;
    } else if (name == "s") {
      style = style_index(attribute.value());
    } else if (name == "t") {
      stored.type = attribute.value();
    }
  }
  if (!has_ref && col > max_columns) bad_reference("cell reference", "(after column XFD)", part_name);
  previous_col = col;
  for (auto child = c.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const auto name = local_name(child);
    if (name == "v") {
      // parse_embed_pcdata keeps a lone text in the element itself.
      stored.value_text = child.first_child() ? std::string_view(child.child_value()) : std::string_view(child.value());
    } else if (name == "is") {
      stored.inline_string = child;
    } else if (name == "f") {
      formula = true;  // also a shared formula's dependent cell, whose <f> holds no text
    }
  }
  row.cells.push_back(CellRecord{col, style, index.add_value(cell_value(stored, styles.at(style).date_kind, context))});
  if (formula) index.mark_formula(row.row, col);
}

void read_rows(pugi::xml_node sheet_data, SheetIndex& index, const Styles& styles, const ValueContext& context,
               std::string_view part_name) {
  int previous_row = 0;
  for (auto row_node = sheet_data.first_child(); row_node; row_node = row_node.next_sibling()) {
    if (row_node.type() != pugi::node_element || local_name(row_node) != "row") continue;
    int number = previous_row + 1;
    if (const auto r = row_node.attribute("r")) {
      const auto parsed = parse_row_number(r.value());
      if (!parsed) bad_reference("row number", r.value(), part_name);
      number = *parsed;
    } else if (number > max_rows) {
      bad_reference("row number", "(after row 1048576)", part_name);
    }
    previous_row = number;
    auto& row = index.add_row(number);
    row.hidden = xsd_true(row_node.attribute("hidden"));
    row.custom_format = xsd_true(row_node.attribute("customFormat"));
    row.style = style_index(row_node.attribute("s").value());
    std::size_t count = 0;
    for (auto c = row_node.first_child(); c; c = c.next_sibling()) ++count;
    row.cells.reserve(count);
    int previous_col = 0;
    for (auto c = row_node.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_element && local_name(c) == "c") {
        read_cell(c, row, index, previous_col, styles, context, part_name);
      }
    }
  }
}

}  // namespace

SheetIndex read_sheet(pugi::xml_node root, const Styles& styles, const ValueContext& context,
                      std::string_view part_name) {
  SheetIndex index;
  if (local_name(root) == "worksheet") {
    for (auto child = root.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      const auto name = local_name(child);
      if (name == "cols") read_columns(child, index);
      if (name == "sheetData") read_rows(child, index, styles, context, part_name);
    }
  }
  index.finish();
  return index;
}

}  // namespace spotplan::workbook
