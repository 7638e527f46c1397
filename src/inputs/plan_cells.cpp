#include "inputs/plan_cells.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

#include "inputs/text.h"
#include "runlog/shown_text.h"

namespace spotplan {

std::string sheet_place(const workbook::Sheet& ws) {
  return fmt::format("{} sheet \"{}\"", ws.file_name(), shown_text(ws.name()));
}

std::string cell_place(const workbook::Sheet& ws, int row, int col) {
  return fmt::format("{} cell {}", sheet_place(ws), cell_name(row, col));
}

std::string active_sheet_place(const workbook::Sheet& ws) {
  return ws.workbook_sheet_count() > 1 ? sheet_place(ws) : ws.file_name();
}

std::string active_sheet_cell_place(const workbook::Sheet& ws, int row, int col) {
  return fmt::format("{} cell {}", active_sheet_place(ws), cell_name(row, col));
}

namespace {

// Beyond 1e15 the fixed digits of the text form hide the size that the exponent shows: 1e+308.
std::string number_text(const Value& value) {
  const auto* real = std::get_if<double>(&value);
  if (real == nullptr || std::fabs(*real) < 1e15) return text_form(value);
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *real);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string describe_value(const Value& value) {
  if (is_empty(value)) return "an empty cell";
  if (is_text(value)) return fmt::format("the text \"{}\"", shown_text(text_form(value)));
  if (is_number(value)) return "the number " + number_text(value);
  if (std::holds_alternative<DateTime>(value)) return "the date-time " + text_form(value);
  return "the time of day " + text_form(value);
}

std::string cell_holding(const std::string& place, const Value& value) {
  return fmt::format("{}: {}", place, describe_value(value));
}

std::string listed_in_words(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string parenthesized(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    joined += (joined.empty() ? "" : "; ") + part;
  }
  return joined.empty() ? "" : " (" + joined + ")";
}

}  // namespace spotplan
