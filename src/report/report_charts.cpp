// The sheet of charts: the spend of every channel, and per planned channel the share of
// its selling value in each ISO week against the share that the brief gives the week.
// The charts read the cells of the other sheets, so they follow any edit made there.
#include <fmt/format.h>

#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

// Chart size and grid on the sheet: two charts side by side, each about 8 columns wide
// and 15 rows high at the default size.
constexpr lxw_row_t rows_per_chart = 17;
constexpr lxw_col_t cols_per_chart = 9;
constexpr lxw_row_t first_chart_row = 1;
constexpr lxw_col_t first_chart_col = 1;

lxw_chart* add_chart(Book& book, const std::string& title) {
  lxw_chart* chart = workbook_add_chart(book.wb, LXW_CHART_COLUMN);
  if (chart == nullptr) throw ReportError("cannot add a chart");
  chart_title_set_name(chart, title.c_str());
  lxw_chart_font font{};
  font.size = 12;
  font.bold = LXW_TRUE;
  chart_title_set_name_font(chart, &font);
  chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
  return chart;
}

// One series of a column: its name from the column's header, its values from rows
// first to last, its categories from the same rows of category_col.
void add_series(lxw_chart* chart, const char* sheet, lxw_col_t col, lxw_row_t first, lxw_row_t last,
                lxw_col_t category_col) {
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  if (series == nullptr) throw ReportError("cannot add a chart series");
  chart_series_set_name_range(series, sheet, header_row, col);
  chart_series_set_categories(series, sheet, first, category_col, last, category_col);
  chart_series_set_values(series, sheet, first, col, last, col);
}

void insert(lxw_worksheet* ws, std::size_t position, lxw_chart* chart) {
  const auto grid_row = static_cast<lxw_row_t>(position / 2);
  const auto grid_col = static_cast<lxw_col_t>(position % 2);
  check(worksheet_insert_chart(ws, first_chart_row + grid_row * rows_per_chart,
                               first_chart_col + grid_col * cols_per_chart, chart),
        "cannot insert a chart");
}

}  // namespace

void write_charts_sheet(Book& book, const ChannelRows& channels, const std::vector<WeekRows>& weeks) {
  lxw_worksheet* ws = add_sheet(book, charts_sheet_name);
  worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
  check(worksheet_write_string(ws, title_row, 0, book.title.c_str(), book.formats.title), "cannot write the title");
  // A chart without a single value to show is left out rather than drawn empty.
  if (weeks.empty()) {
    check(worksheet_write_string(ws, first_data_row, 0, "No channel has a plan to chart.", nullptr),
          "cannot write a note");
    return;
  }
  std::size_t position = 0;
  lxw_chart* spend = add_chart(book, "Spend per channel (EUR)");
  for (lxw_col_t col : {channels.buying_cost_col, channels.selling_value_col, channels.client_budget_col}) {
    add_series(spend, channels_sheet_name, col, channels.first, channels.last, 0);
  }
  chart_axis_set_num_format(spend->y_axis, "#,##0");
  insert(ws, position++, spend);

  for (const WeekRows& w : weeks) {
    lxw_chart* split = add_chart(book, "Weekly share of " + w.tv);
    for (lxw_col_t col : {planned_share_col, brief_share_col}) {
      add_series(split, weeks_sheet_name, col, w.first, w.last, week_number_col);
    }
    chart_axis_set_name(split->x_axis, "ISO week");
    chart_axis_set_num_format(split->y_axis, "0%");
    chart_axis_set_min(split->y_axis, 0.0);
    insert(ws, position++, split);
  }
}

}  // namespace spotplan::report_book
