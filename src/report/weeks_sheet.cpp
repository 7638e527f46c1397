// The sheet of weeks: for every planned channel and every ISO week of the brief, what the
// week sells for against its share of the budget and its cap.
#include "inputs/text.h"
#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {

std::vector<WeekRows> write_weeks_sheet(Book& book, const std::vector<PlanFigures>& channels) {
  lxw_worksheet* ws = add_sheet(book, weeks_sheet_name);
  // The order of these columns is the one that week_number_col, planned_share_col and
  // brief_share_col name.
  write_headings(book, ws,
                 {"Channel", "ISO week", "Days", "Airings", "GRPs", "Selling value", "Planned share", "Brief share",
                  "Week budget", "Week cap (120 %)", "Under cap"},
                 2);
  check(worksheet_set_row(ws, header_row, 30, nullptr), "cannot set the header row's height");
  std::size_t key_width = 8;
  for (const PlanFigures& f : channels) key_width = std::max(key_width, character_count(f.tv) + 2);
  check(worksheet_set_column(ws, 0, 0, static_cast<double>(key_width), nullptr), "cannot set a column's width");
  check(worksheet_set_column(ws, 1, 4, 9, nullptr), "cannot set a column's width");
  check(worksheet_set_column(ws, 5, 10, 14, nullptr), "cannot set a column's width");

  const Formats& fm = book.formats;
  auto fmt = [&](Kind kind) { return fm.cells[static_cast<int>(kind)]; };
  std::vector<WeekRows> rows;
  lxw_row_t row = first_data_row;
  for (const PlanFigures& f : channels) {
    if (!f.has_plan || f.weeks.empty()) continue;
    rows.push_back({f.tv, row, row + static_cast<lxw_row_t>(f.weeks.size()) - 1});
    for (const WeekFigures& w : f.weeks) {
      write_cell(ws, row, 0, f.tv, fmt(Kind::text));
      write_cell(ws, row, 1, static_cast<double>(w.week), fmt(Kind::count));
      write_cell(ws, row, 2, static_cast<double>(w.days), fmt(Kind::count));
      write_cell(ws, row, 3, static_cast<double>(w.airings), fmt(Kind::count));
      write_cell(ws, row, 4, w.grps, fmt(Kind::grps));
      write_cell(ws, row, 5, w.selling_value, fmt(Kind::money));
      write_cell(ws, row, planned_share_col, planned_share(f, w), fmt(Kind::share));
      write_cell(ws, row, brief_share_col, w.brief_share, fmt(Kind::share));
      write_cell(ws, row, 8, w.budget, fmt(Kind::money));
      write_cell(ws, row, 9, w.cap, fmt(Kind::money));
      write_cell(ws, row, 10, yes_no(under_cap(w)), fmt(Kind::flag));
      ++row;
    }
  }
  return rows;
}

}  // namespace spotplan::report_book
