#include "inputs/date_headers.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <vector>

#include "inputs/plan_cells.h"
#include "inputs/text.h"
#include "runlog/log.h"
#include "workbook/cell_ref.h"

namespace spotplan {
namespace {

// The highest number that a weekday header holds: a row of numbers no higher is no day row.
constexpr int last_weekday = 7;

enum class Header { dates, day_numbers };

// What one day cell of a header holds: a date, or a day of the month.
struct HeaderCell {
  int day = 0;  // campaign day of its column
  Header kind;
  Date date{};     // for a date
  int number = 0;  // for a day number
};

std::optional<HeaderCell> header_cell(const Value& value, int day) {
  if (const auto* dt = std::get_if<DateTime>(&value)) {
    return HeaderCell{day, Header::dates, std::chrono::floor<std::chrono::days>(dt->at), 0};
  }
  if (!is_number(value)) return std::nullopt;
  const double number = number_of(value);
  if (number < 1 || number > 31 || number != static_cast<int>(number)) return std::nullopt;
  return HeaderCell{day, Header::day_numbers, {}, static_cast<int>(number)};
}

// The cells of the row that make it a date header of that kind, or nothing.
std::vector<HeaderCell> header_of_kind(const std::vector<HeaderCell>& cells, Header kind, int days) {
  std::vector<HeaderCell> of_kind;
  for (const HeaderCell& cell : cells) {
    if (cell.kind == kind) of_kind.push_back(cell);
  }
  if (2 * static_cast<int>(of_kind.size()) <= days) return {};
  int highest = 0;
  for (std::size_t n = 0; n < of_kind.size(); ++n) {
    const bool rises = n == 0 || (kind == Header::dates ? of_kind[n].date > of_kind[n - 1].date
                                                        : of_kind[n].number > of_kind[n - 1].number);
    if (!rises) return {};
    highest = std::max(highest, of_kind[n].number);
  }
  if (kind == Header::day_numbers && highest <= last_weekday) return {};
  return of_kind;
}

[[noreturn]] void refuse_header(const workbook::Sheet& ws, int row, int col, const std::string& tv,
                                const HeaderCell& found, Date expected, int col_plan_start, int days) {
  const auto day_of_month = [](Date date) { return static_cast<unsigned>(std::chrono::year_month_day(date).day()); };
  std::string holds;
  std::string question = "was a day column deleted or inserted?";
  if (found.kind == Header::dates) {
    holds = "the date " + text_form(found.date);
    // The right day of another month: the sheet, not a column, is off.
    if (day_of_month(found.date) == day_of_month(expected)) question = "is the sheet a plan of another month?";
  } else {
    holds = fmt::format("the day {}", found.number);
  }
  log_error(fmt::format(
      "{}: the header of the day column of {} holds {}; {} The day columns of tv {} are {} to {} (col_plan_start "
      "{}, {} campaign days)",
      cell_place(ws, row, col), text_form(expected), holds, question, tv, workbook::column_letters(col_plan_start),
      workbook::column_letters(col_plan_start + days - 1), col_plan_start, days));
}

}  // namespace

void check_date_headers(const workbook::Sheet& ws, const std::string& tv, int first_show_row, int col_plan_start,
                        const BriefInfo& brief) {
  if (!brief.start_date || !brief.end_date || *brief.end_date < *brief.start_date) return;
  const int days = static_cast<int>((*brief.end_date - *brief.start_date).count()) + 1;
  int looked_at = 0;
  for (int row = first_show_row - 1; row >= 1 && looked_at < date_header_rows; --row) {
    if (ws.row_hidden(row)) continue;
    ++looked_at;
    std::vector<HeaderCell> cells;
    for (int j = 0; j < days; ++j) {
      if (const auto cell = header_cell(ws.cell(row, col_plan_start + j), j)) cells.push_back(*cell);
    }
    for (const Header kind : {Header::dates, Header::day_numbers}) {
      const std::vector<HeaderCell> header = header_of_kind(cells, kind, days);
      if (header.empty()) continue;
      // Numbers give the day of the month, or count the campaign's days from 1 (a campaign
      // from the 10th numbered 1, 2, 3, ...): the row's first number tells which.
      const auto day_of_month = [&](int day) {
        return static_cast<int>(
            static_cast<unsigned>(std::chrono::year_month_day(*brief.start_date + std::chrono::days{day}).day()));
      };
      const bool counts_days =
          header.front().number == header.front().day + 1 && header.front().number != day_of_month(header.front().day);
      for (const HeaderCell& cell : header) {
        const Date expected = *brief.start_date + std::chrono::days{cell.day};
        const bool matches = kind == Header::dates ? cell.date == expected
                             : counts_days         ? cell.number == cell.day + 1
                                                   : cell.number == day_of_month(cell.day);
        if (!matches) refuse_header(ws, row, col_plan_start + cell.day, tv, cell, expected, col_plan_start, days);
      }
    }
  }
}

}  // namespace spotplan
