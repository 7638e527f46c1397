// Reading show rows: the walk, the fields of a row and the messages.
#include <gtest/gtest.h>

#include <ctime>

#include "inputs/plan_reader.h"
#include "inputs/text.h"
#include "support/log_capture.h"
#include "support/plan_memory_fixtures.h"
#include "support/raw_package.h"
#include "support/temp_dir.h"
#include "workbook/workbook.h"

namespace spotplan {
namespace {

using namespace std::chrono;
using testing::add_coefficient_headers;
using testing::add_show_row;
using testing::capture_run;
using testing::CapturedRun;
using testing::MemorySheet;
using testing::ShowRow;

class PlanReaderTest : public ::testing::Test {
 protected:
  PlanReaderTest() : sheet_("Channel 1", "plan.xlsx"), layout_(testing::channel_column_layout()) {
    add_coefficient_headers(sheet_);
  }

  CapturedRun read(const std::string& tv = "channel1") {
    return capture_run([&] { shows_ = extract_tv_shows_info(sheet_, tv, layout_, brief_); });
  }
  // Reads and expects the run to end with exactly this message after "Error: ".
  void expect_error(const std::string& message) {
    const auto run = read();
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.out, "Error: " + message + "\n");
    EXPECT_NE(run.log.find("Error: " + message + "\n"), std::string::npos) << run.log;
  }

  MemorySheet sheet_;
  Json layout_;
  BriefInfo brief_ = testing::five_day_brief();
  std::vector<ShowInfo> shows_;
};

TEST_F(PlanReaderTest, ChannelColumnReadsEveryFieldOfMatchingRows) {
  add_show_row(sheet_, 3, ShowRow{.channel = "CHANNEL-1", .show = "  Evening NEWS "});
  add_show_row(sheet_, 4, ShowRow{.channel = "Channel 2", .show = "Other"});
  add_show_row(sheet_, 7,
               ShowRow{.show = "Film",
                       .days = std::string("1, 3,5"),
                       .pt = std::string("NPT"),
                       .cpp = std::int64_t{3},
                       .target = 2.5,
                       .k2 = 0.9,
                       .k3 = 1.25});
  const auto run = read();
  ASSERT_FALSE(run.aborted) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  ASSERT_EQ(shows_.size(), 2u);

  const ShowInfo& news = shows_[0];
  EXPECT_EQ(news.name, "evening news");
  EXPECT_EQ(news.time_start, Value{20.5});
  EXPECT_EQ(news.time_end, Value{20.5});
  EXPECT_EQ(news.allowed_days, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(news.pt, std::optional<bool>(true));
  EXPECT_DOUBLE_EQ(news.cpp_coef, 1.5);
  EXPECT_DOUBLE_EQ(news.cpp_target_coef, 1.2);
  EXPECT_DOUBLE_EQ(news.k2_coef, 1.1);
  EXPECT_DOUBLE_EQ(news.k3_coef, 2.0);
  EXPECT_EQ(news.allowed_dates, std::vector<bool>(5, true));
  EXPECT_EQ(news.preselected_spots, std::vector<int>(5, -1));

  const ShowInfo& film = shows_[1];
  EXPECT_EQ(film.name, "film");
  EXPECT_EQ(film.allowed_days, (std::set<int>{1, 3, 5}));
  EXPECT_EQ(film.pt, std::optional<bool>(false));
  EXPECT_DOUBLE_EQ(film.cpp_coef, 3.0);
  EXPECT_DOUBLE_EQ(film.cpp_target_coef, 2.5);
  EXPECT_DOUBLE_EQ(film.k2_coef, 0.9);
  EXPECT_DOUBLE_EQ(film.k3_coef, 1.25);
}

TEST_F(PlanReaderTest, HiddenRowsAreLoggedAndPassedOverRowTwoThousandIsLastRead) {
  add_show_row(sheet_, 5, ShowRow{.show = "Hidden"});
  sheet_.hide_row(5).hide_row(9);
  add_show_row(sheet_, 2000, ShowRow{.show = "Last"});
  add_show_row(sheet_, 2001, ShowRow{.show = "Beyond"});
  const auto run = read();
  ASSERT_FALSE(run.aborted);
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_EQ(shows_[0].name, "last");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.log,
            "Row 5 is hidden for tv channel1 -- skipping\n"
            "Row 9 is hidden for tv channel1 -- skipping\n");
}

TEST_F(PlanReaderTest, ChannelColumnWithEmptyShowCellOrWithoutShowColumn) {
  add_show_row(sheet_, 2, ShowRow{});
  sheet_.set(2, 2, Value{});
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_EQ(shows_[0].name, "none");

  layout_.erase("col_show");
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_EQ(shows_[0].name, "");
}

TEST_F(PlanReaderTest, ChannelColumnTakesPrecedenceOverHeaderRow) {
  layout_["row_show_header"] = "Shows";
  sheet_.set(2, 2, std::string("Shows"));
  add_show_row(sheet_, 3, ShowRow{.channel = "Channel 2", .show = "Theirs"});
  add_show_row(sheet_, 4, ShowRow{.show = "Ours"});
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_EQ(shows_[0].name, "ours");
}

TEST_F(PlanReaderTest, ChannelColumnWithoutShowRowEndsTheRun) {
  add_show_row(sheet_, 3, ShowRow{.channel = "Channel 2"});
  expect_error(
      "There are no shows extracted for TV channel1, please check the plan file and configuration. Maybe, TV column "
      "is not correctly set? Currently it is in column 1. (plan.xlsx sheet \"Channel 1\")");
}

class HeaderRowTest : public PlanReaderTest {
 protected:
  HeaderRowTest() {
    layout_.erase("col_tv");
    layout_["row_show_header"] = "Show name";
    sheet_.set(4, 2, std::string(" Show name "));
    add_show_row(sheet_, 5, ShowRow{.show = "First"});
    add_show_row(sheet_, 6, ShowRow{.show = "Hidden"});
    sheet_.hide_row(6);
    add_show_row(sheet_, 7, ShowRow{.show = "Second"});
    add_show_row(sheet_, 8, ShowRow{.show = "   "});
    add_show_row(sheet_, 9, ShowRow{.show = "After the block"});
  }
};

TEST_F(HeaderRowTest, BlockRunsFromBelowTheHeaderToTheFirstBlankShowCell) {
  const auto run = read();
  ASSERT_FALSE(run.aborted) << run.out;
  ASSERT_EQ(shows_.size(), 2u);
  EXPECT_EQ(shows_[0].name, "first");
  EXPECT_EQ(shows_[1].name, "second");
  EXPECT_EQ(run.log, "Row 6 is hidden for tv channel1 -- skipping\n");
}

TEST_F(HeaderRowTest, SameBlockForEveryChannelOfTheSheet) {
  ASSERT_FALSE(read("channel2").aborted);
  EXPECT_EQ(shows_.size(), 2u);
}

TEST_F(HeaderRowTest, HeaderDifferingInCaseOrHiddenOpensNoBlock) {
  const std::string message =
      "There are no shows extracted for TV channel1, please check the plan file and configuration. Maybe, the show "
      "header is not correctly set? plan.xlsx sheet \"Channel 1\" has no visible row whose cell in column 2 holds "
      "\"Show name\" followed by a visible show row, in rows 1 to 2000.";
  sheet_.set(4, 2, std::string("show name"));
  expect_error(message);
  sheet_.set(4, 2, std::string("Show name"));
  sheet_.hide_row(4);
  expect_error(message);
}

TEST_F(HeaderRowTest, MissingShowColumnEndsTheRunNamingTheKey) {
  layout_.erase("col_show");
  const auto run = read();
  EXPECT_TRUE(run.aborted);
  EXPECT_NE(run.err.find("col_show"), std::string::npos) << run.err;
}

TEST_F(PlanReaderTest, LayoutWithNeitherWayEndsTheRunAtTheFirstVisibleRow) {
  layout_.erase("col_tv");
  sheet_.hide_row(1);
  const auto run = read();
  EXPECT_TRUE(run.aborted);
  EXPECT_EQ(run.out,
            "Error: Plan configuration for tv channel1 does not support neither col_tv nor row_show_header column\n");
  EXPECT_EQ(run.log.rfind("Row 1 is hidden for tv channel1 -- skipping\n", 0), 0u) << run.log;
}

TEST_F(PlanReaderTest, EveryRowHiddenWithNeitherWayEndsTheRunAllTheSame) {
  layout_.erase("col_tv");
  layout_.erase("col_show");
  for (int row = 1; row <= 2000; ++row) sheet_.hide_row(row);
  const auto run = read();
  EXPECT_TRUE(run.aborted);
  EXPECT_EQ(run.out,
            "Error: Plan configuration for tv channel1 does not support neither col_tv nor row_show_header column\n");
}

TEST_F(PlanReaderTest, StartTimeModeReadsTimesOfDayAndTexts) {
  add_show_row(sheet_, 2, ShowRow{});
  add_show_row(sheet_, 3, ShowRow{.time = Value{}});
  add_show_row(sheet_, 4, ShowRow{.time = std::string(" 06:45 approx")});
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.size(), 3u);
  EXPECT_EQ(shows_[0].time_start, Value{20.5});
  EXPECT_TRUE(is_empty(shows_[1].time_start));
  EXPECT_TRUE(is_empty(shows_[1].time_end));
  EXPECT_EQ(shows_[2].time_start, Value{6.75});
  EXPECT_EQ(shows_[2].time_end, Value{6.75});
}

TEST_F(PlanReaderTest, IntervalModeTakesStartAndEnd) {
  layout_.erase("only_start_time");
  add_show_row(sheet_, 2, ShowRow{.time = std::string("20:00 - 21:30 approx")});
  add_show_row(sheet_, 3, ShowRow{.time = std::string("6:00-7:15-8:00")});
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.size(), 2u);
  EXPECT_EQ(shows_[0].time_start, Value{20.0});
  EXPECT_EQ(shows_[0].time_end, Value{21.5});
  EXPECT_EQ(shows_[1].time_start, Value{6.0});
  EXPECT_EQ(shows_[1].time_end, Value{7.25});
}

TEST_F(PlanReaderTest, IntervalWithoutHyphenStopsOnTheErrorStreamOnly) {
  layout_["only_start_time"] = false;
  add_show_row(sheet_, 6, ShowRow{.time = std::string("20:00")});
  const auto run = read();
  EXPECT_TRUE(run.aborted);
  EXPECT_EQ(run.err,
            "There is a problem with time intervals in the plan file in row 6 and column 3. (plan.xlsx sheet "
            "\"Channel 1\" cell C6: the text \"20:00\")\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.log, "");
}

std::string local_epoch_text() {
  const std::time_t epoch = 0;
  std::tm local{};
  localtime_r(&epoch, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

TEST_F(PlanReaderTest, NoTimeModeWinsAndPutsTheLocalEpochInTheWarning) {
  layout_["no_time"] = 1;
  layout_.erase("col_time_int");
  add_show_row(sheet_, 2, ShowRow{.show = "Quiz", .time = std::string("not read"), .pt = std::string("pt")});
  const auto run = read();
  ASSERT_FALSE(run.aborted) << run.out;
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<DateTime>(shows_[0].time_start));
  EXPECT_EQ(shows_[0].time_start, shows_[0].time_end);
  const std::string warning =
      "Warning: Unrecognized value for prime time pt for show quiz and tv channel1 time start " + local_epoch_text() +
      " (plan.xlsx sheet \"Channel 1\" cell E2)\n";
  EXPECT_EQ(run.out, warning);
  EXPECT_EQ(run.log, warning);
}

TEST_F(PlanReaderTest, MissingTimeColumnEndsTheRunNamingTheKey) {
  layout_.erase("col_time_int");
  add_show_row(sheet_, 2, ShowRow{});
  const auto run = read();
  EXPECT_TRUE(run.aborted);
  EXPECT_NE(run.err.find("col_time_int"), std::string::npos) << run.err;
}

struct PtCase {
  Value cell;
  Value time;
  std::string warning;  // empty: no warning
  std::optional<bool> pt;
};

void PrintTo(const PtCase& c, std::ostream* os) { *os << text_form(c.cell); }

class PrimeTimeTest : public PlanReaderTest, public ::testing::WithParamInterface<PtCase> {};

TEST_P(PrimeTimeTest, ClassesTheShow) {
  add_show_row(sheet_, 2, ShowRow{.show = "Talk", .time = GetParam().time, .pt = GetParam().cell});
  const auto run = read();
  ASSERT_FALSE(run.aborted);
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_EQ(shows_[0].pt, GetParam().pt);
  // The cell follows the fixed text.
  EXPECT_EQ(run.out, GetParam().warning.empty()
                         ? ""
                         : "Warning: " + GetParam().warning + " (plan.xlsx sheet \"Channel 1\" cell E2)\n");
}

const Value at_2030 = TimeOfDay{hours(20) + minutes(30)};
INSTANTIATE_TEST_SUITE_P(
    Cells, PrimeTimeTest,
    ::testing::Values(
        PtCase{std::string("PT"), at_2030, "", true}, PtCase{std::string("NPT"), at_2030, "", false},
        PtCase{std::string("pt"), at_2030,
               "Unrecognized value for prime time pt for show talk and tv channel1 time start 20.5", std::nullopt},
        PtCase{std::string("PT "), TimeOfDay{hours(20)},
               "Unrecognized value for prime time PT  for show talk and tv channel1 time start 20.0", std::nullopt},
        PtCase{Value{}, Value{}, "Unrecognized value for prime time None for show talk and tv channel1 time start None",
               std::nullopt},
        PtCase{std::int64_t{1}, std::string("19:10"),
               "Unrecognized value for prime time 1 for show talk and tv channel1 time start 19.166666666666668",
               std::nullopt}));

TEST_F(PlanReaderTest, MissingPrimeTimeColumnEndsTheRunAtTheFirstShowRow) {
  layout_.erase("col_pt");
  add_show_row(sheet_, 2, ShowRow{.show = "Talk"});
  expect_error("There is no way to determine if show talk is prime time or non prime time");
}

struct DaysCase {
  Value cell;
  std::set<int> days;
};

void PrintTo(const DaysCase& c, std::ostream* os) { *os << text_form(c.cell); }

class AllowedDaysTest : public PlanReaderTest, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(AllowedDaysTest, ReadsWeekdayNumbers) {
  add_show_row(sheet_, 2, ShowRow{.days = GetParam().cell});
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_EQ(shows_[0].allowed_days, GetParam().days);
}

INSTANTIATE_TEST_SUITE_P(Cells, AllowedDaysTest,
                         ::testing::Values(DaysCase{std::string("1, 3,5"), {1, 3, 5}}, DaysCase{Value{}, {}},
                                           DaysCase{std::string("  "), {}}, DaysCase{std::int64_t{6}, {6}},
                                           DaysCase{std::string(" 9 ,2"), {2, 9}},
                                           DaysCase{DateTime{sys_days(2026y / March / 3)}, {3}}));

TEST_F(PlanReaderTest, AllowedDaysColumnZeroOrAbsentAllowsEveryWeekday) {
  add_show_row(sheet_, 2, ShowRow{.days = std::string("2")});
  for (int col : {0, -3}) {
    layout_["col_allowed_days"] = col;
    ASSERT_FALSE(read().aborted);
    EXPECT_EQ(shows_.at(0).allowed_days, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  }
  layout_.erase("col_allowed_days");
  ASSERT_FALSE(read().aborted);
  EXPECT_EQ(shows_.at(0).allowed_days.size(), 7u);
}

TEST_F(PlanReaderTest, CoefficientColumnsByHeaderAnywhere) {
  MemorySheet moved("Channel 1", "plan.xlsx");
  moved.set(12, 15, std::string("cpp COEF"));  // below and right of the show rows
  moved.set(12, 16, std::string("anything"));
  add_show_row(moved, 2, ShowRow{});
  moved.set(2, 15, 4.0).set(2, 16, 3.5);
  layout_.erase("col_header_cpp_target_coef");
  layout_["col_header_k2_coef"] = "nowhere";
  layout_.erase("col_header_k3_coef");
  std::vector<ShowInfo> shows;
  const auto run = capture_run([&] { shows = extract_tv_shows_info(moved, "channel1", layout_, brief_); });
  ASSERT_FALSE(run.aborted) << run.out;
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_DOUBLE_EQ(shows[0].cpp_coef, 4.0);
  EXPECT_DOUBLE_EQ(shows[0].cpp_target_coef, 3.5);  // the column right after
  EXPECT_DOUBLE_EQ(shows[0].k2_coef, 1.0);
  EXPECT_DOUBLE_EQ(shows[0].k3_coef, 1.0);
  EXPECT_EQ(run.out, "");
}

TEST_F(PlanReaderTest, CppCoefficientColumnMissingFromLayoutOrSheet) {
  add_show_row(sheet_, 2, ShowRow{});
  layout_.erase("col_header_cpp_coef");
  expect_error("There is not cpp coef column for TV channel1");
  layout_["col_header_cpp_coef"] = "CPP index";
  expect_error(
      "There is not cpp coef column for TV channel1, please set in the column named \"CPP index\" in the plan "
      "file. (plan.xlsx sheet \"Channel 1\")");
}

TEST_F(PlanReaderTest, TargetHeaderInNoCellEndsTheRunBeforeAnyRowIsRead) {
  add_show_row(sheet_, 2, ShowRow{});
  layout_["col_header_cpp_target_coef"] = "TRP coef";
  expect_error(
      "There is not target cpp coef column for TV channel1: plan.xlsx sheet \"Channel 1\" holds the header \"TRP "
      "coef\" in no cell of rows 1 to 1999 and columns 1 to 199.");
}

TEST_F(PlanReaderTest, EmptyCppAndTargetCellsGiveTheirMessages) {
  add_show_row(sheet_, 4, ShowRow{.show = "Late Show", .cpp = Value{}});
  expect_error(
      "Row 4 column 6 for TV channel1 with show \"late show\" does not have cpp coef set, please set it, or "
      "otherwise remove this row from the plan. (plan.xlsx sheet \"Channel 1\" cell F4)");
  add_show_row(sheet_, 4, ShowRow{.show = "Late Show", .target = Value{}});
  expect_error(
      "Row 4 column 7 for TV channel1 with show \"late show\" does not have target cpp coef set, please set it, or "
      "otherwise remove this row from the plan. (plan.xlsx sheet \"Channel 1\" cell G4)\nNote that target cpp coef is "
      "in the column that is immediatelly "
      "after cpp coef column. So if you have other column in between, please remove it.");
}

TEST_F(PlanReaderTest, DayCellsGiveForbiddenDatesAndPreselectedSpots) {
  add_show_row(sheet_, 2, ShowRow{});
  sheet_.fill(2, 10, "FFFF0000").fill(2, 12, "FF00FF00").fill(2, 13, "FFFF0000");
  sheet_.set(2, 11, std::string("B")).set(2, 13, std::string("A"));
  sheet_.set(2, 15, std::string("not a label")).fill(2, 15, "FFFF0000");  // right of the campaign
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.size(), 1u);
  EXPECT_EQ(shows_[0].allowed_dates, (std::vector<bool>{false, true, true, false, true}));
  EXPECT_EQ(shows_[0].preselected_spots, (std::vector<int>{-1, 1, -1, 0, -1}));
  // Where the day cells are, for messages that name one.
  EXPECT_EQ(shows_[0].sheet_name, "Channel 1");
  EXPECT_EQ(shows_[0].row, 2);
  EXPECT_EQ(shows_[0].first_day_col, 10);
}

// Fills as files give them: a palette written with the alpha 00 (one desktop application),
// lower-case digits, and 00 before a six-digit colour (some libraries). Every pattern fill
// is opaque, so each of them is the red that any spelling of color_to_avoid names.
TEST_F(PlanReaderTest, AvoidedColourMatchesRedGreenAndBlueOfFillsAsFilesGiveThem) {
  std::string palette = "<colors><indexedColors>";
  for (int i = 0; i < 64; ++i) palette += i == 10 ? R"(<rgbColor rgb="00FF0000"/>)" : R"(<rgbColor rgb="00000000"/>)";
  palette += "</indexedColors></colors>";
  const std::string styles =
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fills>)"
      R"(<fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor indexed="10"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="ffff0000"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="00FF0000"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor indexed="8"/></patternFill></fill>)"
      R"(</fills><cellXfs><xf fillId="0"/><xf fillId="2"/><xf fillId="3"/><xf fillId="4"/><xf fillId="5"/>)"
      "</cellXfs>" +
      palette + "</styleSheet>";
  const auto text = [](const char* ref, const char* value) {
    return std::string("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
  };
  // Days J to N: palette red, lower-case red, 00 before red, no fill, palette black.
  const std::string rows =
      "<row r=\"1\">" + text("F1", "CPP coef") + text("G1", "Target coef") + text("H1", "K2") + text("I1", "K3") +
      "</row><row r=\"2\">" + text("A2", "Channel 1") + text("B2", "News") + text("C2", "20:30") +
      text("D2", "1,2,3,4,5,6,7") + text("E2", "PT") +
      R"(<c r="F2"><v>1.5</v></c><c r="G2"><v>1.2</v></c><c r="H2"><v>1</v></c><c r="I2"><v>1</v></c>)"
      R"(<c r="J2" s="1"/><c r="K2" s="2"/><c r="L2" s="3"/><c r="N2" s="4"/></row>)";
  testing::TempDir folder;
  auto book = testing::RawWorkbook{{{"Channel 1", testing::sheet_data(rows)}}, {}, styles, {}, {}};
  book.package().write(folder / "plan.xlsx");
  const auto opened = workbook::open_workbook(folder / "plan.xlsx", workbook::Mode::cached_values);
  ASSERT_TRUE(opened) << opened.error;
  const std::vector<bool> red_avoided{false, false, false, true, true};
  const std::pair<const char*, std::vector<bool>> cases[] = {
      {"FFFF0000", red_avoided},
      {"ff0000", red_avoided},
      {"00FF0000", red_avoided},
      {"ffFF0000", red_avoided},
      {"FF000000", {true, true, true, true, false}},  // black: a cell without fill is not black
      {"00000000", {true, true, true, true, false}},
  };
  for (const auto& [colour, expected] : cases) {
    layout_["color_to_avoid"] = colour;
    const auto run =
        capture_run([&] { shows_ = extract_tv_shows_info(opened.workbook->sheet_at(0), "channel1", layout_, brief_); });
    ASSERT_FALSE(run.aborted) << colour << ": " << run.out;
    ASSERT_EQ(shows_.size(), 1u);
    EXPECT_EQ(shows_[0].allowed_dates, expected) << colour;
  }
}

TEST_F(PlanReaderTest, AvoidedColourThatIsNoColourEndsTheRun) {
  add_show_row(sheet_, 2, ShowRow{});
  for (const char* colour : {"red", "FF0000FF00", "#FF0000", ""}) {
    layout_["color_to_avoid"] = colour;
    const auto run = read();
    EXPECT_TRUE(run.aborted) << colour;
    EXPECT_EQ(run.err,
              std::string("Error: config.json: member \"color_to_avoid\" of plan layout of tv channel1 must be a "
                          "colour of six or eight hexadecimal digits such as FFFF0000, found \"") +
                  colour + "\"\n");
  }
}

// The writer replaces every day cell of a show row but for formulas whose stored result is a
// spot label: they preselect the spot and stay. Any other formula there is refused.
TEST_F(PlanReaderTest, FormulaInADayCellOfAShowRowPreselectsByItsLabelOrEndsTheRun) {
  add_show_row(sheet_, 2, ShowRow{});
  add_show_row(sheet_, 3, ShowRow{});
  add_show_row(sheet_, 4, ShowRow{});
  sheet_.hide_row(4);
  sheet_.formula(2, 6).formula(2, 15).formula(4, 12);  // a coefficient, right of the days, a hidden row
  sheet_.set(2, 11, std::string("B")).formula(2, 11);  // ="B"
  ASSERT_FALSE(read().aborted);
  EXPECT_EQ(shows_.at(0).preselected_spots, (std::vector<int>{-1, 1, -1, -1, -1}));
  const std::string refused =
      "a label would overwrite the formula in this cell; the day cells of tv channel1 are columns J to N "
      "(col_plan_start 10, 5 campaign days), so move the formula right of them or correct col_plan_start";
  for (const Value& stored : {Value{std::int64_t{0}}, Value{std::string("")}, Value{std::string("b")}, Value{}}) {
    sheet_.set(3, 12, stored).formula(3, 12);
    expect_error("plan.xlsx sheet \"Channel 1\" cell L3: " + refused);
  }
}

TEST_F(PlanReaderTest, WithoutPlanStartNoDayCellIsRead) {
  add_show_row(sheet_, 2, ShowRow{});
  sheet_.set(2, 10, std::string("zzz")).fill(2, 10, "FFFF0000");
  layout_.erase("col_plan_start");
  ASSERT_FALSE(read().aborted);
  EXPECT_EQ(shows_.at(0).allowed_dates, std::vector<bool>(5, true));
  EXPECT_EQ(shows_.at(0).preselected_spots, std::vector<int>(5, -1));
}

TEST_F(PlanReaderTest, WithoutColourToAvoidNoDayIsMarked) {
  add_show_row(sheet_, 2, ShowRow{});
  sheet_.fill(2, 10, "FFFF0000");
  layout_.erase("color_to_avoid");
  ASSERT_FALSE(read().aborted);
  EXPECT_EQ(shows_.at(0).allowed_dates, std::vector<bool>(5, true));
}

// The fixed message, then the cell, what it holds with its invisible characters named, and
// the labels it may hold; a number in the first day column also names that column.
TEST_F(PlanReaderTest, DayCellMatchingNoLabelExactlyEndsTheRun) {
  const struct {
    int col;
    Value cell;
    std::string message;
  } cases[] = {
      {12, "a",
       "Preselected spot a in plan for tv channel1 is not valid (plan.xlsx sheet \"Channel 1\" cell L2: "
       "\"a\"; the spots are A, B)"},
      {12, "A ",
       "Preselected spot A  in plan for tv channel1 is not valid (plan.xlsx sheet \"Channel 1\" cell L2: "
       "\"A\" followed by a space; the spots are A, B)"},
      {11, "B\u00a0",
       "Preselected spot B\\u00a0 in plan for tv channel1 is not valid (plan.xlsx sheet \"Channel 1\" "
       "cell K2: \"B\" followed by a non-breaking space; the spots are A, B)"},
      {12, "\tA",
       "Preselected spot \\tA in plan for tv channel1 is not valid (plan.xlsx sheet \"Channel 1\" cell L2: a "
       "tab followed by \"A\"; the spots are A, B)"},
      {12, std::int64_t{7},
       "Preselected spot 7 in plan for tv channel1 is not valid (plan.xlsx sheet \"Channel 1\" "
       "cell L2: the number 7; the spots are A, B)"},
      {10, std::int64_t{1},
       "Preselected spot 1 in plan for tv channel1 is not valid (plan.xlsx sheet \"Channel 1\" cell J2: the number "
       "1; the spots are A, B; col_plan_start 10 names column J as the campaign's first day, 2026-03-02)"},
  };
  for (const auto& c : cases) {
    add_show_row(sheet_, 2, ShowRow{});
    for (int col = 10; col <= 14; ++col) sheet_.set(2, col, Value{});
    sheet_.set(2, c.col, c.cell);
    expect_error(c.message);
  }
}

struct BadCellCase {
  const char* what;
  int col;
  Value value;
  std::string message;
};

void PrintTo(const BadCellCase& c, std::ostream* os) { *os << c.what << " " << text_form(c.value); }

class UnreadableCellTest : public PlanReaderTest, public ::testing::WithParamInterface<BadCellCase> {};

TEST_P(UnreadableCellTest, EndsTheRunNamingFileSheetCellAndContent) {
  if (std::string(GetParam().what) == "interval") layout_.erase("only_start_time");
  add_show_row(sheet_, 12, ShowRow{.show = "News"});
  sheet_.set(12, GetParam().col, GetParam().value);
  expect_error(GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, UnreadableCellTest,
    ::testing::Values(
        BadCellCase{"cpp", 6, std::string("n/a"),
                    "plan.xlsx sheet \"Channel 1\" cell F12: expected a number for the cpp coef of show \"news\", "
                    "found the text \"n/a\""},
        BadCellCase{"target", 7, DateTime{sys_days(2026y / March / 3)},
                    "plan.xlsx sheet \"Channel 1\" cell G12: expected a number for the target cpp coef of show "
                    "\"news\", found the date-time 2026-03-03 00:00:00"},
        BadCellCase{"k2", 8, std::string("1,2"),
                    "plan.xlsx sheet \"Channel 1\" cell H12: expected a number for the k2 coef of show \"news\", "
                    "found the text \"1,2\""},
        BadCellCase{"k3", 9, Value{},
                    "plan.xlsx sheet \"Channel 1\" cell I12: expected a number for the k3 coef of show \"news\", "
                    "found an empty cell"},
        BadCellCase{"start", 3, std::string("2030"),
                    "plan.xlsx sheet \"Channel 1\" cell C12: expected a time such as 20:30 for show \"news\", found "
                    "\"2030\""},
        BadCellCase{"start", 3, std::string("ab:cd"),
                    "plan.xlsx sheet \"Channel 1\" cell C12: expected a time such as 20:30 for show \"news\", found "
                    "\"ab:cd\""},
        BadCellCase{"start", 3, 20.5,
                    "plan.xlsx sheet \"Channel 1\" cell C12: expected a time such as 20:30 for show \"news\", found "
                    "\"20.5\""},
        BadCellCase{"start", 3, DateTime{sys_days(2026y / March / 3) + hours(20)},
                    "plan.xlsx sheet \"Channel 1\" cell C12: expected a start time such as 20:30 for show \"news\", "
                    "found the date-time 2026-03-03 20:00:00"},
        BadCellCase{"interval", 3, Value{},
                    "plan.xlsx sheet \"Channel 1\" cell C12: expected a time interval such as 20:00 - 21:30 for show "
                    "\"news\", found an empty cell"},
        BadCellCase{"interval", 3, TimeOfDay{hours(20)},
                    "plan.xlsx sheet \"Channel 1\" cell C12: expected a time interval such as 20:00 - 21:30 for show "
                    "\"news\", found the time of day 20:00:00"},
        BadCellCase{"interval", 3, std::string("20h - 21:00"),
                    "plan.xlsx sheet \"Channel 1\" cell C12: expected a time such as 20:30 for show \"news\", found "
                    "\"20h\""},
        BadCellCase{"days", 4, std::string("1, two"),
                    "plan.xlsx sheet \"Channel 1\" cell D12: expected weekday numbers separated by commas such as 1, "
                    "3, 5 for show \"news\", found the text \"1, two\" with the piece \" two\""},
        BadCellCase{"days", 4, 2.5,
                    "plan.xlsx sheet \"Channel 1\" cell D12: expected weekday numbers separated by commas such as 1, "
                    "3, 5 for show \"news\", found the number 2.5 with the piece \"2.5\""}));

// The coefficients are numbers of the model: a size no show has, or a negative one, would
// overflow its sums or price airings below nothing.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, UnreadableCellTest,
    ::testing::Values(
        BadCellCase{"cpp", 6, 1e308,
                    "plan.xlsx sheet \"Channel 1\" cell F12: expected a number from 0 to 1000 for the cpp coef of "
                    "show \"news\", found the number 1e+308"},
        BadCellCase{"target", 7, -1e308,
                    "plan.xlsx sheet \"Channel 1\" cell G12: expected a number from 0 to 1000 for the target cpp coef "
                    "of show \"news\", found the number -1e+308"},
        BadCellCase{"k2", 8, 1e308,
                    "plan.xlsx sheet \"Channel 1\" cell H12: expected a number from 0 to 1000 for the k2 coef of show "
                    "\"news\", found the number 1e+308"},
        BadCellCase{"k3", 9, std::int64_t{-2},
                    "plan.xlsx sheet \"Channel 1\" cell I12: expected a number from 0 to 1000 for the k3 coef of show "
                    "\"news\", found the number -2"},
        BadCellCase{"cpp", 6, 1000.5,
                    "plan.xlsx sheet \"Channel 1\" cell F12: expected a number from 0 to 1000 for the cpp coef of "
                    "show \"news\", found the number 1000.5"}));

TEST_F(PlanReaderTest, CoefficientsAtTheEndsOfTheirRangeAreRead) {
  add_show_row(sheet_, 2, ShowRow{});
  sheet_.set(2, 6, std::int64_t{0});
  sheet_.set(2, 7, 1000.0);
  sheet_.set(2, 8, std::int64_t{0});
  sheet_.set(2, 9, std::int64_t{1000});
  ASSERT_FALSE(read().aborted);
  EXPECT_EQ(shows_.at(0).cpp_coef, 0.0);
  EXPECT_EQ(shows_[0].cpp_target_coef, 1000.0);
  EXPECT_EQ(shows_[0].k2_coef, 0.0);
  EXPECT_EQ(shows_[0].k3_coef, 1000.0);
}

TEST_F(PlanReaderTest, ColumnNumbersOutsideTheSheetEndTheRunNamingTheKey) {
  add_show_row(sheet_, 2, ShowRow{});
  for (const char* key : {"col_tv", "col_pt", "col_plan_start"}) {
    Json layout = testing::channel_column_layout();
    layout[key] = 0;
    const auto run = capture_run([&] { extract_tv_shows_info(sheet_, "channel1", layout, brief_); });
    EXPECT_TRUE(run.aborted) << key;
    EXPECT_NE(run.err.find(key), std::string::npos) << run.err;
  }
}

TEST_F(PlanReaderTest, ThirtyOneDayCampaignReadsThirtyOneDayCells) {
  brief_.start_date = sys_days(2026y / March / 1);
  brief_.end_date = sys_days(2026y / March / 31);
  add_show_row(sheet_, 2, ShowRow{});
  sheet_.set(2, 40, std::string("B"));  // day 31
  sheet_.set(2, 41, std::string("junk right of the campaign"));
  ASSERT_FALSE(read().aborted);
  ASSERT_EQ(shows_.at(0).preselected_spots.size(), 31u);
  EXPECT_EQ(shows_[0].preselected_spots[30], 1);
}

}  // namespace
}  // namespace spotplan
