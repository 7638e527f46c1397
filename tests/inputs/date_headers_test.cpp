// The dates over the day columns must be the campaign's days where a sheet has them.
#include "inputs/date_headers.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/log_capture.h"
#include "support/memory_sheet.h"
#include "support/plan_memory_fixtures.h"
#include "support/xlsx_fixtures.h"

namespace spotplan {
namespace {

using testing::date_time;
using testing::MemorySheet;

// The five-day brief runs from Monday 2 to Friday 6 March 2026; day columns J to N; the
// first show row is row 5.
constexpr int first_col = 10;
constexpr int first_show_row = 5;

void header(MemorySheet& sheet, int row, const std::vector<Value>& cells) {
  for (std::size_t j = 0; j < cells.size(); ++j) sheet.set(row, first_col + static_cast<int>(j), cells[j]);
}

std::vector<Value> march_dates(std::vector<unsigned> days) {
  std::vector<Value> cells;
  for (const unsigned day : days) cells.emplace_back(date_time(2026, 3, day));
  return cells;
}

std::vector<Value> numbers(std::vector<int> values) {
  std::vector<Value> cells;
  for (const int value : values) cells.emplace_back(std::int64_t{value});
  return cells;
}

struct HeaderCase {
  const char* name;
  std::function<void(MemorySheet&)> sheet;
  std::string error;  // "" when the sheet is read
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class DateHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DateHeaderTest, RefusesShiftedDayColumnsOnly) {
  MemorySheet sheet("Nova", "plan.xlsx");
  GetParam().sheet(sheet);
  testing::LogCapture log;
  const testing::CapturedRun run = testing::capture_run(
      [&] { check_date_headers(sheet, "novaone", first_show_row, first_col, testing::five_day_brief()); });
  EXPECT_EQ(run.aborted, !GetParam().error.empty());
  EXPECT_EQ(run.out, GetParam().error.empty() ? "" : "Error: " + GetParam().error + "\n");
}

const std::string columns = " The day columns of tv novaone are J to N (col_plan_start 10, 5 campaign days)";

INSTANTIATE_TEST_SUITE_P(
    Sheets, DateHeaderTest,
    ::testing::Values(
        HeaderCase{"NoHeader", [](MemorySheet&) {}, ""},
        HeaderCase{"DatesOfTheCampaign",
                   [](MemorySheet& s) {
                     header(s, 4, march_dates({2, 3, 4, 5, 6}));
                   },
                   ""},
        HeaderCase{"DayNumbersOfTheCampaign",
                   [](MemorySheet& s) {
                     header(s, 3, numbers({2, 3, 4, 5, 6}));
                   },
                   ""},
        HeaderCase{"DatesWithTimesAndATextAfterThem",
                   [](MemorySheet& s) {
                     header(s, 4,
                            {date_time(2026, 3, 2, 6), date_time(2026, 3, 3, 6), date_time(2026, 3, 4, 6),
                             date_time(2026, 3, 5, 6), Value{"Total"}});
                   },
                   ""},
        HeaderCase{"ADayColumnDeleted",
                   [](MemorySheet& s) {
                     header(s, 4, march_dates({2, 3, 5, 6, 7}));
                   },
                   "plan.xlsx sheet \"Nova\" cell L4: the header of the day column of 2026-03-04 holds the date "
                   "2026-03-05; was a day column deleted or inserted?" +
                       columns},
        HeaderCase{"ADayColumnInserted",
                   [](MemorySheet& s) {
                     header(s, 4,
                            {Value{date_time(2026, 3, 2)}, Value{}, Value{date_time(2026, 3, 3)},
                             Value{date_time(2026, 3, 4)}, Value{date_time(2026, 3, 5)}});
                   },
                   "plan.xlsx sheet \"Nova\" cell L4: the header of the day column of 2026-03-04 holds the date "
                   "2026-03-03; was a day column deleted or inserted?" +
                       columns},
        HeaderCase{"DayNumbersShifted",
                   [](MemorySheet& s) {
                     header(s, 2, numbers({3, 4, 5, 6, 9}));
                   },
                   "plan.xlsx sheet \"Nova\" cell J2: the header of the day column of 2026-03-02 holds the day 3; was "
                   "a day column deleted or inserted?" +
                       columns},
        HeaderCase{"DatesOfAnotherMonth",
                   [](MemorySheet& s) {
                     header(s, 4,
                            {Value{date_time(2025, 3, 2)}, Value{date_time(2025, 3, 3)}, Value{date_time(2025, 3, 4)},
                             Value{date_time(2025, 3, 5)}, Value{date_time(2025, 3, 6)}});
                   },
                   "plan.xlsx sheet \"Nova\" cell J4: the header of the day column of 2026-03-02 holds the date "
                   "2025-03-02; is the sheet a plan of another month?" +
                       columns},
        // Rows that are no day headers, however wrong as dates.
        HeaderCase{"WeekdayNumbers",
                   [](MemorySheet& s) {
                     header(s, 4, numbers({1, 2, 3, 4, 5}));
                   },
                   ""},
        HeaderCase{"WeekNumbers",
                   [](MemorySheet& s) {
                     header(s, 4, numbers({10, 10, 10, 10, 10}));
                   },
                   ""},
        HeaderCase{"CountsThatFall",
                   [](MemorySheet& s) {
                     header(s, 4, numbers({20, 18, 15, 9, 8}));
                   },
                   ""},
        HeaderCase{"OneDateInATitleRow", [](MemorySheet& s) { s.set(4, first_col + 2, date_time(2026, 1, 15)); }, ""},
        HeaderCase{"WeekStartsOnly",
                   [](MemorySheet& s) {
                     header(s, 4, {Value{date_time(2026, 2, 23)}, {}, {}, {}, {}});
                   },
                   ""},
        HeaderCase{"AHiddenRow",
                   [](MemorySheet& s) {
                     header(s, 4, march_dates({9, 10, 11, 12, 13}));
                     s.hide_row(4);
                   },
                   ""},
        HeaderCase{"FourRowsAbove",
                   [](MemorySheet& s) {
                     header(s, 1, march_dates({9, 10, 11, 12, 13}));
                   },
                   ""},
        HeaderCase{"ThreeVisibleRowsAboveAHiddenOne",
                   [](MemorySheet& s) {
                     s.hide_row(3);
                     header(s, 1, march_dates({9, 10, 11, 12, 13}));
                   },
                   "plan.xlsx sheet \"Nova\" cell J1: the header of the day column of 2026-03-02 holds the date "
                   "2026-03-09; was a day column deleted or inserted?" +
                       columns}),
    [](const auto& info) { return std::string(info.param.name); });

// A campaign from the 10th may number its day columns 10, 11, ... or 1, 2, ...: both are its
// days, and either shifted is refused.
TEST(DateHeaders, NumberTheDaysOfTheMonthOrOfTheCampaign) {
  BriefInfo brief = testing::five_day_brief();
  brief.start_date = testing::date_of(2026, 3, 10);
  brief.end_date = testing::date_of(2026, 3, 21);  // 12 days
  const auto check = [&](const std::vector<int>& row) {
    MemorySheet sheet("Nova", "plan.xlsx");
    header(sheet, 4, numbers(row));
    testing::LogCapture log;
    return testing::capture_run([&] { check_date_headers(sheet, "novaone", first_show_row, first_col, brief); });
  };
  EXPECT_FALSE(check({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}).aborted);
  EXPECT_FALSE(check({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}).aborted);
  const auto shifted = check({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  EXPECT_TRUE(shifted.aborted);
  EXPECT_EQ(
      shifted.out,
      "Error: plan.xlsx sheet \"Nova\" cell M4: the header of the day column of 2026-03-13 holds the day 5; was a "
      "day column deleted or inserted? The day columns of tv novaone are J to U (col_plan_start 10, 12 campaign "
      "days)\n");
}

}  // namespace
}  // namespace spotplan
