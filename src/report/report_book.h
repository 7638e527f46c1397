// What the sheets of the report workbook share while it is being written.
#pragma once

#include <xlsxwriter.h>

#include <string>
#include <variant>
#include <vector>

#include "inputs/records.h"
#include "report/plan_figures.h"

namespace spotplan::report_book {

// How a cell's number is shown.
enum class Kind { text, count, grps, money, share, ratio, flag, points };
inline constexpr int kind_count = 8;

struct Formats {
  lxw_format* title = nullptr;
  lxw_format* header = nullptr;
  lxw_format* day_header = nullptr;
  lxw_format* cells[kind_count] = {};   // by Kind
  lxw_format* totals[kind_count] = {};  // by Kind, bold with a rule above
};

struct Book {
  lxw_workbook* wb = nullptr;
  Formats formats;
  std::string title;  // advertiser, brand, campaign and dates, the first row of every sheet
};

// A cell: nothing, a number or a text.
using Cell = std::variant<std::monostate, double, std::string>;

// Rows of the sheets, counted from 0 as libxlsxwriter counts them.
inline constexpr lxw_row_t title_row = 0;
inline constexpr lxw_row_t header_row = 1;
inline constexpr lxw_row_t first_data_row = 2;

// A column of a sheet's table: its header, the width that its figures need, and whether
// it begins a group of columns that a printed page keeps together.
struct SheetColumn {
  std::string header;
  double width = 10;
  bool starts_group = false;
};

inline Cell number(double value) { return value; }
// The column of the table whose header is `header`.
lxw_col_t column_of(const std::vector<SheetColumn>& columns, const std::string& header);

// Ends the writing with the library's reason for a failed call.
void check(lxw_error error, const std::string& what);
// A sheet that prints on A4 across, with the title and header rows on every page.
lxw_worksheet* add_sheet(Book& book, const char* name);
void write_cell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Cell& cell, lxw_format* format);
// The title row and the header row, the columns as wide as their figures and their
// headers' words need, and the first `key_cols` columns frozen beside the rows and printed
// on every page, which holds the groups of columns that fit it.
void lay_out_table(Book& book, lxw_worksheet* ws, const std::vector<SheetColumn>& columns, lxw_col_t key_cols);
// The width of a column of names: the longest of them, within bounds.
double name_width(const std::vector<std::string>& names, double least);
// "C3" for row 2, column 2 (both from 0).
std::string cell_ref(lxw_row_t row, lxw_col_t col);
std::string yes_no(bool value);

// Where the sheets put what the charts show.
struct ChannelRows {
  lxw_row_t first = first_data_row;
  lxw_row_t last = first_data_row;  // the last channel row, when there is one
  std::size_t count = 0;
  lxw_col_t buying_cost_col = 0;
  lxw_col_t selling_value_col = 0;
  lxw_col_t client_budget_col = 0;
};
struct WeekRows {
  std::string name;  // the channel as the brief writes it
  lxw_row_t first = 0;
  lxw_row_t last = 0;
  lxw_col_t week_number_col = 0;
  lxw_col_t planned_share_col = 0;
  lxw_col_t brief_share_col = 0;
};

ChannelRows write_channels_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels);
std::vector<WeekRows> write_weeks_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels);
void write_shows_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels);
void write_days_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels);
void write_charts_sheet(Book& book, const std::vector<PlanFigures>& channels, const ChannelRows& channel_rows,
                        const std::vector<WeekRows>& weeks);
// Only when a channel has no plan.
void write_why_no_plan_sheet(Book& book, const std::vector<PlanFigures>& channels);

}  // namespace spotplan::report_book
