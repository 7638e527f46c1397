// The sheet of why a channel has no plan: for each channel without one, the rules of the
// brief and the plan that must change, one row each, as the run's warnings told them.
#include <algorithm>

#include "inputs/text.h"
#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

// The reason's column is wide enough for a line of a printed page; longer reasons wrap.
constexpr double reason_width = 120.0;

}  // namespace

void write_why_no_plan_sheet(Book& book, const std::vector<PlanFigures>& channels) {
  const bool any =
      std::any_of(channels.begin(), channels.end(), [](const PlanFigures& f) { return !f.why_no_plan.empty(); });
  if (!any) return;
  lxw_worksheet* ws = add_sheet(book, why_no_plan_sheet_name);
  write_headings(book, ws, {"Channel", "Status", "What must change for a plan to exist"}, 1);
  std::size_t key_width = 12;
  for (const PlanFigures& f : channels) key_width = std::max(key_width, character_count(f.tv) + 2);
  check(worksheet_set_column(ws, 0, 0, static_cast<double>(key_width), nullptr), "cannot set a column's width");
  check(worksheet_set_column(ws, 1, 1, 16, nullptr), "cannot set a column's width");
  lxw_format* wrapped = workbook_add_format(book.wb);
  format_set_text_wrap(wrapped);
  format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
  check(worksheet_set_column(ws, 2, 2, reason_width, wrapped), "cannot set a column's width");
  lxw_format* top = workbook_add_format(book.wb);
  format_set_align(top, LXW_ALIGN_VERTICAL_TOP);
  lxw_row_t row = first_data_row;
  for (const PlanFigures& f : channels) {
    for (const std::string& line : f.why_no_plan) {
      write_cell(ws, row, 0, f.tv, top);
      write_cell(ws, row, 1, f.status_name, top);
      write_cell(ws, row, 2, line, wrapped);
      ++row;
    }
  }
}

}  // namespace spotplan::report_book
