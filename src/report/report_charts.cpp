// The sheet of charts: the spend of every channel; with many channels an overview of every
// channel's weekly split against the brief's; and per planned channel the share of its
// selling value in each ISO week against the share that the brief gives the week. The
// charts read cells, so they follow any edit made there.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "report/print_layout.h"
#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

// Two charts of the default size (480 by 288 pixels) side by side in a band of rows, and
// the bands packed onto printed pages whole: a page of A4 across at the print scale holds
// about 38 rows beneath the title.
constexpr lxw_row_t rows_per_band = 16;
constexpr lxw_col_t cols_per_chart = 8;
constexpr lxw_row_t first_band_row = 2;
constexpr lxw_row_t rows_per_page = 38;
constexpr double row_pixels = 20.0;
constexpr double column_pixels = 64.0;
constexpr double chart_pixels_wide = 480.0;
constexpr double chart_pixels_high = 288.0;
constexpr double band_gap_pixels = 32.0;
// Above this many planned channels, one chart shows them all before the charts of each.
constexpr std::size_t channels_without_overview = 8;
// Each bar of the overview, in pixels, and the most rows that the overview takes.
constexpr double overview_bar_pixels = 22.0;
constexpr double overview_frame_pixels = 120.0;  // its title, axis and legend
constexpr lxw_row_t overview_most_rows = 36;

lxw_chart* add_chart(Book& book, lxw_chart_type type, const std::string& title) {
  lxw_chart* chart = workbook_add_chart(book.wb, type);
  if (chart == nullptr) throw ReportError("cannot add a chart");
  chart_title_set_name(chart, title.c_str());
  lxw_chart_font font{};
  font.size = 12;
  font.bold = LXW_TRUE;
  chart_title_set_name_font(chart, &font);
  chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
  return chart;
}

// One series of a column: its name from the header row's cell, its values from rows first
// to last, its categories from the same rows of category_col.
void add_series(lxw_chart* chart, const char* sheet, lxw_row_t name_row, lxw_col_t col, lxw_row_t first, lxw_row_t last,
                lxw_col_t category_col) {
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  if (series == nullptr) throw ReportError("cannot add a chart series");
  chart_series_set_name_range(series, sheet, name_row, col);
  chart_series_set_categories(series, sheet, first, category_col, last, category_col);
  chart_series_set_values(series, sheet, first, col, last, col);
}

// The sheet's bands of rows, each starting a page when the page before it is full.
class Bands {
 public:
  explicit Bands(lxw_worksheet* ws) : ws_(ws) {}
  // The first row of a band `rows` high.
  lxw_row_t next(lxw_row_t rows) {
    if (on_page_ > 0 && on_page_ + rows > rows_per_page) {
      breaks_.push_back(row_);
      on_page_ = 0;
    }
    const lxw_row_t first = row_;
    row_ += rows;
    on_page_ += rows;
    return first;
  }
  void insert(lxw_chart* chart, lxw_row_t row, lxw_col_t col, double x_scale = 1.0, double y_scale = 1.0) {
    lxw_chart_options options{};
    options.x_scale = x_scale;
    options.y_scale = y_scale;
    check(worksheet_insert_chart_opt(ws_, row, col, chart, &options), "cannot insert a chart");
  }
  void set_page_breaks() {
    if (breaks_.empty()) return;
    std::vector<lxw_row_t> breaks = breaks_;
    breaks.push_back(0);  // the end of the list
    check(worksheet_set_h_pagebreaks(ws_, breaks.data()), "cannot set the page breaks");
  }

 private:
  lxw_worksheet* ws_;
  lxw_row_t row_ = first_band_row;
  lxw_row_t on_page_ = 0;
  std::vector<lxw_row_t> breaks_;
};

// The table that the overview reads, on the charts sheet beneath the charts: a row for the
// brief and one per planned channel, a column per week of the brief, each cell a formula
// reading the Weeks sheet.
struct OverviewTable {
  lxw_row_t header = 0;
  lxw_row_t first = 0;
  lxw_row_t last = 0;
  std::size_t weeks = 0;
};

OverviewTable write_overview_table(Book& book, lxw_worksheet* ws, lxw_row_t row,
                                   const std::vector<const PlanFigures*>& planned, const std::vector<WeekRows>& weeks) {
  const Formats& fm = book.formats;
  lxw_format* share = fm.cells[static_cast<int>(Kind::share)];
  OverviewTable t{row, row + 1, row + static_cast<lxw_row_t>(planned.size()) + 1, planned.front()->weeks.size()};
  write_cell(ws, t.header, 0, std::string("Weekly share"), fm.header);
  write_cell(ws, t.first, 0, std::string("Brief"), nullptr);
  for (std::size_t w = 0; w < t.weeks; ++w) {
    const auto col = static_cast<lxw_col_t>(w + 1);
    const WeekFigures& week = planned.front()->weeks[w];
    write_cell(ws, t.header, col, fmt::format("Week {}", week.week), fm.header);
    const std::string brief =
        fmt::format("={}!{}", weeks_sheet_name,
                    cell_ref(weeks.front().first + static_cast<lxw_row_t>(w), weeks.front().brief_share_col));
    check(worksheet_write_formula_num(ws, t.first, col, brief.c_str(), share, week.brief_share),
          "cannot write " + cell_ref(t.first, col));
  }
  for (std::size_t c = 0; c < planned.size(); ++c) {
    const auto r = t.first + 1 + static_cast<lxw_row_t>(c);
    write_cell(ws, r, 0, planned[c]->name, nullptr);
    for (std::size_t w = 0; w < t.weeks; ++w) {
      const auto col = static_cast<lxw_col_t>(w + 1);
      const std::string formula = fmt::format(
          "={}!{}", weeks_sheet_name, cell_ref(weeks[c].first + static_cast<lxw_row_t>(w), weeks[c].planned_share_col));
      check(worksheet_write_formula_num(ws, r, col, formula.c_str(), share,
                                        planned_share(*planned[c], planned[c]->weeks[w])),
            "cannot write " + cell_ref(r, col));
    }
  }
  return t;
}

// Stacked bars, one per channel under the brief's own, each split into its weeks' shares.
lxw_chart* overview_chart(Book& book, const OverviewTable& t) {
  lxw_chart* chart = add_chart(book, LXW_CHART_BAR_STACKED, "Weekly share per channel against the brief");
  for (std::size_t w = 0; w < t.weeks; ++w) {
    add_series(chart, charts_sheet_name, t.header, static_cast<lxw_col_t>(w + 1), t.first, t.last, 0);
  }
  // A bar chart's categories run up its y axis: reversed, the brief stands on top and the
  // channels below it in the brief's order.
  chart_axis_set_reverse(chart->y_axis);
  chart_axis_set_num_format(chart->x_axis, "0%");
  chart_axis_set_min(chart->x_axis, 0.0);
  chart_axis_set_max(chart->x_axis, 1.0);
  return chart;
}

}  // namespace

void write_charts_sheet(Book& book, const std::vector<PlanFigures>& channels, const ChannelRows& channel_rows,
                        const std::vector<WeekRows>& weeks) {
  lxw_worksheet* ws = add_sheet(book, charts_sheet_name);
  worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
  worksheet_set_print_scale(ws, print_layout::scale_percent);
  check(worksheet_write_string(ws, title_row, 0, book.title.c_str(), book.formats.title), "cannot write the title");
  // A chart without a single value to show is left out rather than drawn empty.
  if (weeks.empty()) {
    check(worksheet_write_string(ws, first_data_row, 0, "No channel has a plan to chart.", nullptr),
          "cannot write a note");
    return;
  }
  // The channels that the Weeks sheet lists, in the order of `weeks`.
  std::vector<const PlanFigures*> planned;
  for (const PlanFigures& f : channels) {
    if (f.has_plan && !f.weeks.empty()) planned.push_back(&f);
  }
  const bool with_overview = planned.size() > channels_without_overview;

  // Where everything goes, band by band: the spend (beside the first channel's chart when
  // there is no overview), the overview, the channels' charts two by two, and the
  // overview's table.
  Bands bands(ws);
  std::size_t slot = 0;  // of the two places of a band
  lxw_row_t band_row = 0;
  const auto next_place = [&] {
    if (slot % 2 == 0) band_row = bands.next(rows_per_band);
    return std::pair{band_row, static_cast<lxw_col_t>(slot++ % 2) * cols_per_chart};
  };
  const auto spend_place = next_place();
  lxw_row_t overview_row = 0, overview_rows = 0;
  if (with_overview) {
    const double pixels = overview_bar_pixels * static_cast<double>(planned.size() + 1) + overview_frame_pixels;
    overview_rows = std::min(overview_most_rows, static_cast<lxw_row_t>(std::ceil(pixels / row_pixels)));
    overview_row = bands.next(overview_rows);
    slot = 0;  // the spend stands alone in its band
  }
  std::vector<std::pair<lxw_row_t, lxw_col_t>> places;  // each channel's chart
  for (std::size_t c = 0; c < weeks.size(); ++c) places.push_back(next_place());

  lxw_chart* spend = add_chart(book, LXW_CHART_COLUMN, "Spend per channel (EUR)");
  for (lxw_col_t col : {channel_rows.buying_cost_col, channel_rows.selling_value_col, channel_rows.client_budget_col}) {
    add_series(spend, channels_sheet_name, header_row, col, channel_rows.first, channel_rows.last, 0);
  }
  chart_axis_set_num_format(spend->y_axis, "#,##0");
  bands.insert(spend, spend_place.first, spend_place.second);

  if (with_overview) {
    const OverviewTable table =
        write_overview_table(book, ws, bands.next(static_cast<lxw_row_t>(planned.size()) + 3), planned, weeks);
    const double wide = 2.0 * cols_per_chart * column_pixels / chart_pixels_wide;
    const double high = (overview_rows * row_pixels - band_gap_pixels) / chart_pixels_high;
    bands.insert(overview_chart(book, table), overview_row, 0, wide, high);
  }

  for (std::size_t c = 0; c < weeks.size(); ++c) {
    const WeekRows& w = weeks[c];
    lxw_chart* split = add_chart(book, LXW_CHART_COLUMN, "Weekly share of " + w.name);
    for (lxw_col_t col : {w.planned_share_col, w.brief_share_col}) {
      add_series(split, weeks_sheet_name, header_row, col, w.first, w.last, w.week_number_col);
    }
    chart_axis_set_name(split->x_axis, "ISO week");
    chart_axis_set_num_format(split->y_axis, "0%");
    chart_axis_set_min(split->y_axis, 0.0);
    bands.insert(split, places[c].first, places[c].second);
  }
  bands.set_page_breaks();
}

}  // namespace spotplan::report_book
