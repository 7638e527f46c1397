#include "report/report_workbook.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "inputs/text.h"
#include "report/print_layout.h"
#include "report/report_book.h"

namespace spotplan {
namespace report_book {
namespace {

constexpr int a4_paper = 9;
// Points per line of the header row's 11 pt text.
constexpr double header_line_height = 15.0;
// A longer name is cut off on screen rather than widen its column further.
constexpr double widest_name_column = 40.0;

}  // namespace

void check(lxw_error error, const std::string& what) {
  if (error != LXW_NO_ERROR) throw ReportError(fmt::format("{}: {}", what, lxw_strerror(error)));
}

lxw_worksheet* add_sheet(Book& book, const char* name) {
  lxw_worksheet* ws = workbook_add_worksheet(book.wb, name);
  if (ws == nullptr) throw ReportError(fmt::format("cannot add the sheet {}", name));
  worksheet_set_landscape(ws);
  worksheet_set_paper(ws, a4_paper);
  check(worksheet_repeat_rows(ws, title_row, header_row), "cannot repeat the header rows");
  check(worksheet_set_footer(ws, "&L&A&RPage &P of &N"), "cannot set the footer");
  return ws;
}

void write_cell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Cell& cell, lxw_format* format) {
  if (const auto* number = std::get_if<double>(&cell)) {
    check(worksheet_write_number(ws, row, col, *number, format), "cannot write " + cell_ref(row, col));
  } else if (const auto* text = std::get_if<std::string>(&cell)) {
    check(worksheet_write_string(ws, row, col, text->c_str(), format), "cannot write " + cell_ref(row, col));
  }
}

void lay_out_table(Book& book, lxw_worksheet* ws, const std::vector<SheetColumn>& columns, lxw_col_t key_cols) {
  check(worksheet_write_string(ws, title_row, 0, book.title.c_str(), book.formats.title), "cannot write the title");
  std::vector<double> widths;
  std::vector<bool> group_starts;
  int lines = 1;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const SheetColumn& column = columns[c];
    const auto col = static_cast<lxw_col_t>(c);
    const double width = print_layout::header_width(column.header, column.width);
    widths.push_back(width);
    group_starts.push_back(column.starts_group);
    lines = std::max(lines, print_layout::header_lines(column.header, width));
    check(worksheet_set_column(ws, col, col, width, nullptr), "cannot set a column's width");
    if (!column.header.empty()) {
      write_cell(ws, header_row, col, print_layout::header_text(column.header), book.formats.header);
    }
  }
  check(worksheet_set_row(ws, header_row, header_line_height * lines + 3, nullptr),
        "cannot set the header row's height");
  // The header row and the key columns stay in view while the rest scrolls beneath them.
  worksheet_freeze_panes(ws, first_data_row, key_cols);

  worksheet_set_print_scale(ws, print_layout::scale_percent);
  if (key_cols > 0) check(worksheet_repeat_columns(ws, 0, key_cols - 1), "cannot repeat the key columns");
  std::vector<lxw_col_t> breaks;
  for (std::size_t col : print_layout::page_breaks(widths, group_starts, key_cols)) {
    breaks.push_back(static_cast<lxw_col_t>(col));
  }
  if (breaks.empty()) return;
  breaks.push_back(0);  // the end of the list
  check(worksheet_set_v_pagebreaks(ws, breaks.data()), "cannot set the page breaks");
}

lxw_col_t column_of(const std::vector<SheetColumn>& columns, const std::string& header) {
  for (std::size_t col = 0; col < columns.size(); ++col) {
    if (columns[col].header == header) return static_cast<lxw_col_t>(col);
  }
  throw ReportError("no column " + header);
}

double name_width(const std::vector<std::string>& names, double least) {
  std::size_t longest = 0;
  for (const std::string& name : names) longest = std::max(longest, character_count(name));
  return std::clamp(static_cast<double>(longest) + 2.0, least, widest_name_column);
}

std::string cell_ref(lxw_row_t row, lxw_col_t col) {
  return cell_name(static_cast<int>(row) + 1, static_cast<int>(col) + 1);
}

std::string yes_no(bool value) { return value ? "yes" : "no"; }

namespace {

lxw_format* number_format(lxw_workbook* wb, const char* pattern, bool total) {
  lxw_format* format = workbook_add_format(wb);
  if (pattern != nullptr) format_set_num_format(format, pattern);
  if (total) {
    format_set_bold(format);
    format_set_top(format, LXW_BORDER_THIN);
  }
  return format;
}

Formats make_formats(lxw_workbook* wb) {
  Formats f;
  f.title = workbook_add_format(wb);
  format_set_bold(f.title);
  format_set_font_size(f.title, 12);
  f.header = workbook_add_format(wb);
  format_set_bold(f.header);
  format_set_text_wrap(f.header);
  format_set_align(f.header, LXW_ALIGN_CENTER);
  format_set_align(f.header, LXW_ALIGN_VERTICAL_TOP);
  format_set_bottom(f.header, LXW_BORDER_THIN);
  format_set_bg_color(f.header, 0xE8EEF4);
  f.day_header = workbook_add_format(wb);
  format_set_bold(f.day_header);
  format_set_num_format(f.day_header, "ddd d");
  format_set_align(f.day_header, LXW_ALIGN_CENTER);
  format_set_bottom(f.day_header, LXW_BORDER_THIN);
  format_set_bg_color(f.day_header, 0xE8EEF4);
  // By Kind: text, count, grps, money, share, ratio, flag, points.
  const char* patterns[kind_count] = {nullptr, "#,##0", "#,##0.00", "#,##0.00",
                                      "0.0%",  "0.00",  nullptr,    "+0.0;-0.0;0.0"};
  for (int kind = 0; kind < kind_count; ++kind) {
    f.cells[kind] = number_format(wb, patterns[kind], false);
    f.totals[kind] = number_format(wb, patterns[kind], true);
  }
  // A yes or no stands in the middle of its column, apart from the numbers beside it.
  const int flag = static_cast<int>(Kind::flag);
  format_set_align(f.cells[flag], LXW_ALIGN_CENTER);
  format_set_align(f.totals[flag], LXW_ALIGN_CENTER);
  return f;
}

std::string campaign_title(const BriefInfo& brief) {
  return fmt::format("{}, {}, {}: {} to {}", text_form(brief.advertiser), text_form(brief.brand),
                     text_form(brief.campaign), text_form(*brief.start_date), text_form(*brief.end_date));
}

struct WorkbookDeleter {
  void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};

}  // namespace
}  // namespace report_book

void write_report_workbook(const std::filesystem::path& file, const BriefInfo& brief,
                           const std::vector<PlanFigures>& channels) {
  using namespace report_book;
  std::unique_ptr<lxw_workbook, WorkbookDeleter> owned(workbook_new(file.c_str()));
  if (!owned) throw ReportError("cannot start a workbook");
  Book book;
  book.wb = owned.get();
  book.formats = make_formats(book.wb);
  book.title = campaign_title(brief);

  std::string subject = "What the plan bought, channel by channel";
  lxw_doc_properties properties{};
  properties.title = book.title.data();
  properties.subject = subject.data();
  check(workbook_set_properties(book.wb, &properties), "cannot set the document properties");

  const ChannelRows channel_rows = write_channels_sheet(book, brief, channels);
  write_why_no_plan_sheet(book, channels);
  const std::vector<WeekRows> week_rows = write_weeks_sheet(book, brief, channels);
  write_days_sheet(book, brief, channels);
  write_shows_sheet(book, brief, channels);
  write_charts_sheet(book, channels, channel_rows, week_rows);

  // workbook_close writes the file and frees the workbook, whatever it returns.
  const lxw_error closed = workbook_close(owned.release());
  check(closed, "cannot write " + file.string());
}

}  // namespace spotplan
