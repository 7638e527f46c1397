#include "inputs/plan_cells.h"

#include <fmt/format.h>

#include "inputs/text.h"

namespace spotplan {

std::string sheet_place(const workbook::Sheet& ws) { return fmt::format("{} sheet \"{}\"", ws.file_name(), ws.name()); }

std::string cell_place(const workbook::Sheet& ws, int row, int col) {
  return fmt::format("{} cell {}", sheet_place(ws), cell_name(row, col));
}

std::string active_sheet_place(const workbook::Sheet& ws) {
  return ws.workbook_sheet_count() > 1 ? sheet_place(ws) : ws.file_name();
}

std::string active_sheet_cell_place(const workbook::Sheet& ws, int row, int col) {
  return fmt::format("{} cell {}", active_sheet_place(ws), cell_name(row, col));
}

std::string active_sheet_note(const workbook::Sheet& ws) {
  return ws.workbook_sheet_count() > 1 ? fmt::format(" ({})", sheet_place(ws)) : "";
}

std::string describe_value(const Value& value) {
  if (is_empty(value)) return "an empty cell";
  if (is_text(value)) return fmt::format("the text \"{}\"", text_form(value));
  if (is_number(value)) return "the number " + text_form(value);
  if (std::holds_alternative<DateTime>(value)) return "the date-time " + text_form(value);
  return "the time of day " + text_form(value);
}

}  // namespace spotplan
