#include "inputs/buying_conditions_reader.h"

#include <fmt/format.h>

#include "inputs/cell_numbers.h"
#include "inputs/config_names.h"
#include "inputs/plan_cells.h"
#include "inputs/text.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

// The row of each month's seasonal coefficient is the month plus 3 (SCOEF1 in row 4).
constexpr int scoef_row_offset = 3;

// `buying_conditions.xlsx cell A2: the text "npt"`: the cell that a message is about.
std::string holding(const workbook::Sheet& ws, int row, int col) {
  return cell_holding(active_sheet_cell_place(ws, row, col), ws.cell(row, col));
}

void check_labels(const workbook::Sheet& ws) {
  int row = 1;
  for (const char* label : {"TV", "NPT", "PT"}) {
    if (!is_text_equal(ws.cell(row, 1), label)) {
      log_error(fmt::format("In buying conditions cells A1, A2 and A3 must have values TV, NPT and PT{}",
                            parenthesized({holding(ws, row, 1)})));
    }
    ++row;
  }
  for (row = 1 + scoef_row_offset; row <= 12 + scoef_row_offset; ++row) {
    const int month = row - scoef_row_offset;
    if (!is_text_equal(ws.cell(row, 1), fmt::format("SCOEF{}", month))) {
      log_error(fmt::format("In buying conditions cell A{} must have value SCOEF{}{}", row, month,
                            parenthesized({holding(ws, row, 1)})));
    }
  }
}

BuyingValue value_at(const workbook::Sheet& ws, int row, int col) {
  return BuyingValue{ws.cell(row, col), row, col, active_sheet_place(ws)};
}

}  // namespace

BuyingConditions extract_buying_conditions(const workbook::Sheet& ws, const Json& conf, int month) {
  const Json& tv_groups = require_object(conf, "tv_groups", "");
  if (month < 1 || month > 12) fail(fmt::format("buying conditions: month {} is not from 1 to 12", month));
  check_labels(ws);

  BuyingConditions conditions;
  for (int col = 2; col <= max_sheet_col && !is_empty(ws.cell(1, col)); ++col) {
    const std::string group = normalize_text(text_form(ws.cell(1, col)));
    BuyingValue npt = value_at(ws, 2, col);
    BuyingValue pt = value_at(ws, 3, col);
    BuyingValue scoef = value_at(ws, month + scoef_row_offset, col);
    // Group keys are matched in normalised form, like channel keys.
    if (!member_named(tv_groups, group)) {
      log_error(fmt::format(
          "TV group {} not recognized. File config.json does not hold information about this group.{}",
          shown_text(group),
          parenthesized({holding(ws, 1, col), did_you_mean(group, member_names(tv_groups), "in \"tv_groups\"")})));
    }
    // A later column with the same key replaces the values and keeps the first place.
    conditions.npt_prices[group] = std::move(npt);
    conditions.pt_prices[group] = std::move(pt);
    conditions.scoefs[group] = std::move(scoef);
  }
  return conditions;
}

Number buying_number(const BuyingValue& value, std::string_view what, const std::string& group,
                     const NumberRange& range) {
  const auto refuse = [&](const std::string& expected) {
    log_error(fmt::format("{} cell {}: expected {} for the {} of TV group \"{}\", found {}{}", value.place,
                          cell_name(value.row, value.col), expected, what, shown_text(group),
                          describe_value(value.value), ambiguity_note(value.value)));
  };
  const auto n = number_in(value.value);
  if (!n) refuse("a number");
  if (!range.contains(n->value)) refuse(range.phrase());
  return *n;
}

}  // namespace spotplan
