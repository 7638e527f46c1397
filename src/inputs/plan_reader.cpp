// Reading a channel's show rows from its plan sheet into ShowInfo records.
#include "inputs/plan_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <limits>

#include "inputs/date_headers.h"
#include "inputs/number_ranges.h"
#include "inputs/plan_cells.h"
#include "inputs/plan_layout.h"
#include "inputs/plan_time.h"
#include "inputs/plan_walk.h"
#include "inputs/text.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"
#include "workbook/cell_ref.h"

namespace spotplan {
namespace {

// How one call reads a show row: the layout's keys, resolved once before the walk.
struct RowLayout {
  std::optional<int> col_show;
  bool no_time = false;
  bool only_start_time = false;
  std::optional<long long> col_allowed_days;
  std::optional<int> col_pt;
  int cpp_col = 0;
  int target_col = 0;
  std::optional<int> k2_col;
  std::optional<int> k3_col;
  std::optional<int> col_plan_start;
  std::optional<std::string> rgb_to_avoid;  // color_to_avoid's red, green and blue
};

// Whether a day cell's fill is the avoided colour. A pattern fill is opaque in every
// spreadsheet application, so only red, green and blue count, letter case aside: files
// give the same red as FFFF0000, 00FF0000 (a palette with the alpha 00) or ffff0000.
bool filled_with(const workbook::Sheet& ws, int row, int col, const std::string& rgb) {
  const std::string argb = ws.fill_argb(row, col);
  if (argb == "00000000" || argb.size() < 6) return false;  // no fill at all
  return std::equal(rgb.begin(), rgb.end(), argb.end() - 6, argb.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  });
}

// The Unix epoch as a local date-time: what no-time mode puts in both time fields.
Value epoch_placeholder() {
  const std::time_t epoch = 0;
  std::tm local{};
  localtime_r(&epoch, &local);
  using namespace std::chrono;
  const auto day = sys_days(year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday);
  return DateTime{day + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec)};
}

int day_count(const BriefInfo& brief) {
  if (!brief.start_date || !brief.end_date || *brief.end_date < *brief.start_date) return 0;
  return static_cast<int>((*brief.end_date - *brief.start_date).count()) + 1;
}

RowLayout resolve_layout(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf, int days) {
  RowLayout layout;
  layout.col_show = layout_column(m_conf, "col_show", tv);
  layout.no_time = layout_flag(m_conf, "no_time");
  layout.only_start_time = layout_flag(m_conf, "only_start_time");
  layout.col_allowed_days = layout_int(m_conf, "col_allowed_days", tv);
  layout.col_pt = layout_column(m_conf, "col_pt", tv);
  layout.col_plan_start = layout_column(m_conf, "col_plan_start", tv);
  layout.rgb_to_avoid = layout_rgb(m_conf, "color_to_avoid", tv);
  if (layout.col_allowed_days && *layout.col_allowed_days > max_sheet_column) {
    fail(fmt::format("config.json: member \"col_allowed_days\" of plan layout of tv {} must be at most {}, found {}",
                     tv, max_sheet_column, *layout.col_allowed_days));
  }
  if (layout.col_plan_start && days > 0 && *layout.col_plan_start + days - 1 > max_sheet_column) {
    fail(
        fmt::format("config.json: member \"col_plan_start\" of plan layout of tv {} is {}, which leaves no room "
                    "for {} day columns",
                    tv, *layout.col_plan_start, days));
  }

  const auto cpp_header = layout_string(m_conf, "col_header_cpp_coef", tv);
  if (!cpp_header) log_error(fmt::format("There is not cpp coef column for TV {}", tv));
  const auto cpp_col = find_column_with_content(ws, *cpp_header);
  if (!cpp_col) {
    log_error(
        fmt::format("There is not cpp coef column for TV {}, please set in the column named \"{}\" in the plan file.{}",
                    tv, shown_text(*cpp_header), parenthesized({sheet_place(ws)})));
  }
  layout.cpp_col = *cpp_col;

  if (const auto target_header = layout_string(m_conf, "col_header_cpp_target_coef", tv)) {
    const auto target_col = find_column_with_content(ws, *target_header);
    if (!target_col) {
      log_error(fmt::format(
          "There is not target cpp coef column for TV {}: {} holds the header \"{}\" in no cell of rows 1 to 1999 "
          "and columns 1 to 199.",
          tv, sheet_place(ws), shown_text(*target_header)));
    }
    layout.target_col = *target_col;
  } else {
    layout.target_col = layout.cpp_col + 1;
  }
  if (const auto k2_header = layout_string(m_conf, "col_header_k2_coef", tv)) {
    layout.k2_col = find_column_with_content(ws, *k2_header);
  }
  if (const auto k3_header = layout_string(m_conf, "col_header_k3_coef", tv)) {
    layout.k3_col = find_column_with_content(ws, *k3_header);
  }
  return layout;
}

// A coefficient cell that must hold a number of factor_range; `what` names the coefficient
// for messages.
double coefficient(const workbook::Sheet& ws, int row, int col, const std::string& what, const std::string& show) {
  const Value value = ws.cell(row, col);
  const auto refuse = [&](const std::string& expected) {
    log_error(fmt::format("{}: expected {} for the {} of show \"{}\", found {}", cell_place(ws, row, col), expected,
                          what, show, describe_value(value)));
  };
  if (!is_number(value)) refuse("a number");
  if (!factor_range.contains(number_of(value))) refuse(factor_range.phrase());
  return number_of(value);
}

// A time text through fixed_time_from_string; an unreadable one ends the run.
std::optional<double> time_of(const workbook::Sheet& ws, int row, int col, const std::string& text,
                              const std::string& show) {
  const TimeText time = read_time_text(text);
  if (!time.readable) {
    log_error(fmt::format("{}: expected a time such as 20:30 for show \"{}\", found \"{}\"", cell_place(ws, row, col),
                          show, shown_text(text)));
  }
  return time.hours;
}

Value as_time_value(std::optional<double> hours) { return hours ? Value{*hours} : Value{}; }

void read_times(const workbook::Sheet& ws, int row, int col, bool only_start_time, const std::string& show,
                ShowInfo& info) {
  const Value cell = ws.cell(row, col);
  if (only_start_time) {
    if (std::holds_alternative<DateTime>(cell)) {
      log_error(fmt::format("{}: expected a start time such as 20:30 for show \"{}\", found {}",
                            cell_place(ws, row, col), show, describe_value(cell)));
    }
    info.time_start = as_time_value(time_of(ws, row, col, trim(text_form(cell)), show));
    info.time_end = info.time_start;
    return;
  }
  if (!is_text(cell)) {
    log_error(fmt::format("{}: expected a time interval such as 20:00 - 21:30 for show \"{}\", found {}",
                          cell_place(ws, row, col), show, describe_value(cell)));
  }
  const std::string& text = std::get<std::string>(cell);
  const auto hyphen = text.find('-');
  if (hyphen == std::string::npos) {
    fail_error_stream_only(
        fmt::format("There is a problem with time intervals in the plan file in row {} and column {}.{}", row, col,
                    parenthesized({cell_holding(cell_place(ws, row, col), cell)})));
  }
  const std::string_view after = std::string_view(text).substr(hyphen + 1);
  std::string end = trim(after.substr(0, after.find('-')));
  end = end.substr(0, end.find(' '));
  info.time_start = as_time_value(time_of(ws, row, col, trim(std::string_view(text).substr(0, hyphen)), show));
  info.time_end = as_time_value(time_of(ws, row, col, end, show));
}

std::set<int> read_allowed_days(const workbook::Sheet& ws, int row, int col, const std::string& show) {
  const Value cell = ws.cell(row, col);
  std::string text;
  if (const auto* date_time = std::get_if<DateTime>(&cell)) {
    const auto day = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(date_time->at)).day();
    text = std::to_string(static_cast<unsigned>(day));
  } else {
    text = text_form(cell);
  }
  std::set<int> days;
  if (trim(text).empty() || text == "None") return days;
  std::size_t begin = 0;
  while (true) {
    const auto comma = text.find(',', begin);
    const std::string_view piece = std::string_view(text).substr(begin, comma - begin);
    const auto day = parse_whole(piece);
    if (!day) {
      log_error(
          fmt::format("{}: expected weekday numbers separated by commas such as 1, 3, 5 for show \"{}\", "
                      "found {} with the piece \"{}\"",
                      cell_place(ws, row, col), show, describe_value(cell), shown_text(piece)));
    }
    // No range check: a number outside 1 to 7 simply matches no day.
    if (*day >= std::numeric_limits<int>::min() && *day <= std::numeric_limits<int>::max()) {
      days.insert(static_cast<int>(*day));
    }
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return days;
}

// A day cell whose value is no spot label: the fixed message, then the cell, what it holds
// with its invisible characters named (a label typed with a space after it looks right), the
// labels it may hold, and for a number in the first day column the column that
// col_plan_start names, which may be one off and point at a count.
[[noreturn]] void refuse_label(const workbook::Sheet& ws, int row, int col, const std::string& tv,
                               const BriefInfo& brief, int col_plan_start) {
  const Value cell = ws.cell(row, col);
  const auto* text = std::get_if<std::string>(&cell);
  std::string labels;
  for (const SpotInfo& spot : brief.spots_info) labels += (labels.empty() ? "" : ", ") + shown_text(spot.lab);
  std::string first_day;
  if (col == col_plan_start && is_number(cell)) {
    first_day = fmt::format("col_plan_start {} names column {} as the campaign's first day, {}", col_plan_start,
                            workbook::column_letters(col), text_form(*brief.start_date));
  }
  const std::string holds = text != nullptr ? fmt::format("{}: {}", cell_place(ws, row, col), described_text(*text))
                                            : cell_holding(cell_place(ws, row, col), cell);
  log_error(fmt::format("Preselected spot {} in plan for tv {} is not valid{}", shown_text(text_form(cell)), tv,
                        parenthesized({holds, "the spots are " + labels, first_day})));
}

// The writer sets every day cell of every show row that holds no formula preselection: any
// other formula there would be lost without a word, as when a day column was deleted and a
// count right of the days moved into them.
[[noreturn]] void refuse_formula_in_day_cell(const workbook::Sheet& ws, int row, int col, const std::string& tv,
                                             int col_plan_start, int days) {
  log_error(
      fmt::format("{}: a label would overwrite the formula in this cell; the day cells of tv {} are columns {} to {} "
                  "(col_plan_start {}, {} campaign days), so move the formula right of them or correct col_plan_start",
                  cell_place(ws, row, col), tv, workbook::column_letters(col_plan_start),
                  workbook::column_letters(col_plan_start + days - 1), col_plan_start, days));
}

ShowInfo read_show_row(const workbook::Sheet& ws, int row, const std::string& tv, const RowLayout& layout,
                       const Json& m_conf, const BriefInfo& brief, int days) {
  ShowInfo info;
  info.row = row;
  info.sheet_name = ws.name();
  info.first_day_col = layout.col_plan_start.value_or(0);
  if (layout.col_show) {
    info.plan_name = trim(text_form(ws.cell(row, *layout.col_show)));
    info.name = lower_case(info.plan_name);
  }
  const std::string show = shown_text(info.name);  // for messages

  if (layout.no_time) {
    info.time_start = epoch_placeholder();
    info.time_end = info.time_start;
  } else {
    const int col_time = required_layout_column(m_conf, "col_time_int", tv);
    read_times(ws, row, col_time, layout.only_start_time, show, info);
  }

  if (!layout.col_allowed_days || *layout.col_allowed_days <= 0) {
    info.allowed_days = {1, 2, 3, 4, 5, 6, 7};
  } else {
    info.allowed_days = read_allowed_days(ws, row, static_cast<int>(*layout.col_allowed_days), show);
  }

  if (!layout.col_pt) {
    log_error(fmt::format("There is no way to determine if show {} is prime time or non prime time", show));
  }
  const Value pt = ws.cell(row, *layout.col_pt);
  if (is_text_equal(pt, "PT")) {
    info.pt = true;
  } else if (is_text_equal(pt, "NPT")) {
    info.pt = false;
  } else {
    log_warning(fmt::format("Unrecognized value for prime time {} for show {} and tv {} time start {}{}",
                            shown_text(text_form(pt)), show, tv, text_form(info.time_start),
                            parenthesized({cell_place(ws, row, *layout.col_pt)})));
  }

  if (is_empty(ws.cell(row, layout.cpp_col))) {
    log_error(
        fmt::format("Row {} column {} for TV {} with show \"{}\" does not have cpp coef set, please set it, or "
                    "otherwise remove this row from the plan.{}",
                    row, layout.cpp_col, tv, show, parenthesized({cell_place(ws, row, layout.cpp_col)})));
  }
  info.cpp_coef = coefficient(ws, row, layout.cpp_col, "cpp coef", show);
  if (is_empty(ws.cell(row, layout.target_col))) {
    log_error(fmt::format(
        "Row {} column {} for TV {} with show \"{}\" does not have target cpp coef set, please set it, or otherwise "
        "remove this row from the plan.{}\nNote that target cpp coef is in the column that is immediatelly after cpp "
        "coef column. So if you have other column in between, please remove it.",
        row, layout.target_col, tv, show, parenthesized({cell_place(ws, row, layout.target_col)})));
  }
  info.cpp_target_coef = coefficient(ws, row, layout.target_col, "target cpp coef", show);
  if (layout.k2_col) info.k2_coef = coefficient(ws, row, *layout.k2_col, "k2 coef", show);
  if (layout.k3_col) info.k3_coef = coefficient(ws, row, *layout.k3_col, "k3 coef", show);

  info.allowed_dates.assign(static_cast<std::size_t>(days), true);
  info.preselected_spots.assign(static_cast<std::size_t>(days), -1);
  if (layout.col_plan_start) {
    for (int j = 0; j < days; ++j) {
      const int col = *layout.col_plan_start + j;
      if (layout.rgb_to_avoid && filled_with(ws, row, col, *layout.rgb_to_avoid)) {
        info.allowed_dates[static_cast<std::size_t>(j)] = false;
      }
      const Value cell = ws.cell(row, col);
      int spot = -1;
      for (std::size_t k = 0; k < brief.spots_info.size() && !is_empty(cell); ++k) {
        if (is_text_equal(cell, brief.spots_info[k].lab)) {
          spot = static_cast<int>(k);
          break;
        }
      }
      // A formula whose stored result is a spot label preselects that spot, and the writer
      // leaves it as it is; any other formula would be overwritten.
      if (ws.has_formula(row, col) && spot < 0) {
        refuse_formula_in_day_cell(ws, row, col, tv, *layout.col_plan_start, days);
      }
      if (is_empty(cell)) continue;
      if (spot < 0) refuse_label(ws, row, col, tv, brief, *layout.col_plan_start);
      info.preselected_spots[static_cast<std::size_t>(j)] = spot;
    }
  }
  return info;
}

}  // namespace

ChannelRows read_channel_rows(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf,
                              const BriefInfo& brief) {
  const int days = day_count(brief);
  const RowLayout layout = resolve_layout(ws, tv, m_conf, days);
  ChannelRows rows;
  std::vector<ShowInfo>& shows = rows.shows;
  rows.hidden_rows = walk_show_rows(ws, tv, m_conf, [&](int row) {
    shows.push_back(read_show_row(ws, row, tv, layout, m_conf, brief, days));
    shows.back().row = row;
  });
  if (shows.empty()) {
    if (const auto col_tv = layout_column(m_conf, "col_tv", tv)) {
      log_error(
          fmt::format("There are no shows extracted for TV {}, please check the plan file and configuration. "
                      "Maybe, TV column is not correctly set? Currently it is in column {}.{}",
                      tv, *col_tv, parenthesized({sheet_place(ws)})));
    }
    const auto header = layout_string(m_conf, "row_show_header", tv);
    if (!header) {
      // Only when every row is hidden does the walk end without meeting this.
      log_error(
          fmt::format("Plan configuration for tv {} does not support neither col_tv nor row_show_header column", tv));
    }
    log_error(fmt::format(
        "There are no shows extracted for TV {}, please check the plan file and configuration. Maybe, the show "
        "header is not correctly set? {} has no visible row whose cell in column {} holds \"{}\" followed by a "
        "visible show row, in rows 1 to 2000.",
        tv, sheet_place(ws), required_layout_column(m_conf, "col_show", tv), shown_text(*header)));
  }
  if (layout.col_plan_start) check_date_headers(ws, tv, shows.front().row, *layout.col_plan_start, brief);
  return rows;
}

std::vector<ShowInfo> extract_tv_shows_info(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf,
                                            const BriefInfo& brief) {
  return read_channel_rows(ws, tv, m_conf, brief).shows;
}

}  // namespace spotplan
