// The sheet of days: the airings of every planned channel on every campaign day, with a
// total per channel and per day.
#include <date/date.h>
#include <fmt/format.h>

#include <chrono>

#include "inputs/text.h"
#include "placement/campaign_calendar.h"
#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

lxw_datetime datetime_of(Date day) {
  const date::year_month_day ymd{day};
  lxw_datetime dt{};
  dt.year = static_cast<int>(ymd.year());
  dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  return dt;
}

}  // namespace

void write_days_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels) {
  lxw_worksheet* ws = add_sheet(book, days_sheet_name);
  const int day_cnt = campaign_day_count(*brief.start_date, *brief.end_date);
  const auto total_col = static_cast<lxw_col_t>(day_cnt + 1);
  std::vector<std::string> names;
  for (const PlanFigures& f : channels) names.push_back(f.name);
  // A printed page holds whole ISO weeks.
  std::vector<SheetColumn> layout = {{"Channel", name_width(names, 12)}};
  for (int j = 0; j < day_cnt; ++j) {
    const Date day = *brief.start_date + std::chrono::days{j};
    layout.push_back({"", 6.5, j == 0 || iso_weekday(day) == 1});
  }
  layout.push_back({"Total", 8, true});
  lay_out_table(book, ws, layout, 1);
  for (int j = 0; j < day_cnt; ++j) {
    lxw_datetime day = datetime_of(*brief.start_date + std::chrono::days{j});
    check(worksheet_write_datetime(ws, header_row, static_cast<lxw_col_t>(j + 1), &day, book.formats.day_header),
          "cannot write a day of the header");
  }

  lxw_format* count = book.formats.cells[static_cast<int>(Kind::count)];
  lxw_format* total = book.formats.totals[static_cast<int>(Kind::count)];
  std::vector<double> day_totals(static_cast<std::size_t>(day_cnt), 0.0);
  lxw_row_t row = first_data_row;
  for (const PlanFigures& f : channels) {
    if (!f.has_plan) continue;
    write_cell(ws, row, 0, f.name, nullptr);
    for (int j = 0; j < day_cnt; ++j) {
      const double airings = f.day_airings[static_cast<std::size_t>(j)];
      day_totals[static_cast<std::size_t>(j)] += airings;
      write_cell(ws, row, static_cast<lxw_col_t>(j + 1), airings, count);
    }
    const std::string formula = fmt::format("=SUM({}:{})", cell_ref(row, 1), cell_ref(row, total_col - 1));
    check(worksheet_write_formula_num(ws, row, total_col, formula.c_str(), count, f.airings),
          "cannot write " + cell_ref(row, total_col));
    ++row;
  }
  if (row == first_data_row) return;

  const lxw_row_t last = row - 1;
  write_cell(ws, row, 0, std::string("All channels"), book.formats.totals[static_cast<int>(Kind::text)]);
  double all = 0.0;
  for (int j = 0; j <= day_cnt; ++j) {
    const auto col = static_cast<lxw_col_t>(j + 1);
    const double value = j < day_cnt ? day_totals[static_cast<std::size_t>(j)] : all;
    if (j < day_cnt) all += value;
    const std::string formula = fmt::format("=SUM({}:{})", cell_ref(first_data_row, col), cell_ref(last, col));
    check(worksheet_write_formula_num(ws, row, col, formula.c_str(), total, value),
          "cannot write " + cell_ref(row, col));
  }
}

}  // namespace spotplan::report_book
