// The sheet of why a channel has no plan: for each channel without one, the rules of the
// brief and the plan that must change, one row each, as the run's warnings told them.
#include <algorithm>

#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

// The reason's column is as wide as a printed page leaves beside the channel and its
// status; longer reasons wrap within their cell.
constexpr double reason_width = 110.0;

}  // namespace

void write_why_no_plan_sheet(Book& book, const std::vector<PlanFigures>& channels) {
  const bool any =
      std::any_of(channels.begin(), channels.end(), [](const PlanFigures& f) { return !f.why_no_plan.empty(); });
  if (!any) return;
  lxw_worksheet* ws = add_sheet(book, why_no_plan_sheet_name);
  std::vector<std::string> names;
  for (const PlanFigures& f : channels) names.push_back(f.name);
  lay_out_table(
      book, ws,
      {{"Channel", name_width(names, 12)}, {"Status", 16}, {"What must change for a plan to exist", reason_width}}, 1);
  lxw_format* top = workbook_add_format(book.wb);
  format_set_align(top, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* wrapped = workbook_add_format(book.wb);
  format_set_text_wrap(wrapped);
  format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
  lxw_row_t row = first_data_row;
  for (const PlanFigures& f : channels) {
    for (const std::string& line : f.why_no_plan) {
      write_cell(ws, row, 0, f.name, top);
      write_cell(ws, row, 1, f.status_name, top);
      write_cell(ws, row, 2, line, wrapped);
      ++row;
    }
  }
}

}  // namespace spotplan::report_book
