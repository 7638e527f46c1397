// Whole runs of the spotplan binary on campaign folders built here: reading the plan,
// planning every channel and writing plan_out.xlsx.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

const std::string sep(35, '-');

std::ptrdiff_t line_index(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0) {
  const auto it =
      std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), line);
  return it == lines.end() ? -1 : it - lines.begin();
}

long count_of(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

bool is_label_or_empty(const std::string& text) { return text.empty() || text == "A" || text == "B"; }

bool has_formula(const std::string& sheet_xml, const std::string& formula) {
  // The formula element as the package keeps it, with or without attributes.
  const std::regex pattern("<f(\\s[^>]*)?>" +
                           std::regex_replace(formula, std::regex(R"([()$.+*?^\[\]{}|\\])"), R"(\$&)") + "</f>");
  return std::regex_search(sheet_xml, pattern);
}

class PlanRunTest : public ::testing::Test {
 protected:
  void write_and_run() {
    write_campaign(campaign_, dir_.path());
    result_ = run_spotplan(dir_.path());
  }
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

  TempDir dir_;
  Campaign campaign_ = standard_campaign();
  RunResult result_;
};

TEST_F(PlanRunTest, PlansEveryMappedChannelAndWritesItsShowRows) {
  write_and_run();
  ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;
  EXPECT_EQ(result_.err, "");
  EXPECT_EQ(result_.out_lines(), (std::vector<std::string>{
                                     "Warning: Missing sheet mapping for tv channel4, so skipping it.",
                                     "channel1       \tSuccess",
                                     "channel2       \tSuccess",
                                     "channel3       \tSuccess",
                                 }));

  const auto wb = open_plan_out(dir_.path());
  ASSERT_TRUE(wb);
  workbook::Sheet* shared = wb->sheet_by_name("Shared");
  workbook::Sheet* third = wb->sheet_by_name("Channel 3");
  ASSERT_TRUE(shared && third);

  // channel1: three visible show rows of 30 days, 90 cells written with labels or nothing.
  int channel1_labels = 0;
  for (const int row : shared_channel1_rows) {
    const auto texts = day_texts(*shared, row);
    ASSERT_EQ(texts.size(), 30u);
    for (const auto& text : texts) {
      EXPECT_TRUE(is_label_or_empty(text)) << "row " << row << ": " << text;
      channel1_labels += text.empty() ? 0 : 1;
    }
  }
  EXPECT_GT(channel1_labels, 0);
  // Days marked with the avoided fill carry nothing and keep the fill.
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(is_empty(shared->cell(2, first_day_col + j)));
    EXPECT_EQ(shared->fill_argb(2, first_day_col + j), "FFFF0000");
  }
  // The hidden show row is neither read (its text is no label) nor written.
  EXPECT_TRUE(shared->row_hidden(shared_hidden_row));
  EXPECT_EQ(shared->cell(shared_hidden_row, first_day_col + 4), Value{std::string("not a label, never read")});
  for (int j = 0; j < campaign_days; ++j) {
    if (j != 4) {
      EXPECT_TRUE(is_empty(shared->cell(shared_hidden_row, first_day_col + j))) << j;
    }
  }
  // channel2's preselected spot stays where the blank plan put it.
  EXPECT_EQ(shared->cell(6, first_day_col + 4), Value{std::string("A")});
  int channel2_labels = 0;
  for (const int row : shared_channel2_rows) {
    for (const auto& text : day_texts(*shared, row)) {
      EXPECT_TRUE(is_label_or_empty(text));
      channel2_labels += text.empty() ? 0 : 1;
    }
  }
  EXPECT_GT(channel2_labels, 1);
  // channel4 was passed over: its row is as the blank plan has it.
  EXPECT_EQ(shared->cell(shared_channel4_row, first_day_col + 2), Value{std::string("passed over")});
  const auto channel4_texts = day_texts(*shared, shared_channel4_row);
  EXPECT_EQ(std::count(channel4_texts.begin(), channel4_texts.end(), std::string()), 29);
  // channel3: the block below the header row, and nothing below the block's end.
  int channel3_labels = 0;
  for (const int row : channel3_rows) {
    for (const auto& text : day_texts(*third, row)) {
      EXPECT_TRUE(is_label_or_empty(text));
      channel3_labels += text.empty() ? 0 : 1;
    }
  }
  EXPECT_GT(channel3_labels, 0);
  EXPECT_EQ(third->cell(8, first_day_col), Value{std::string("free text")});
  EXPECT_EQ(third->cell(header_row, first_day_col), Value{std::int64_t{1}});

  // Formulas elsewhere stay formulas.
  const std::string shared_xml = read_package_part(path("plan_out.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(has_formula(shared_xml, "COUNTA(J2:AM2)")) << shared_xml.substr(0, 400);
  EXPECT_TRUE(has_formula(shared_xml, "SUM(AN2:AN9)"));
  const std::string third_xml = read_package_part(path("plan_out.xlsx"), "xl/worksheets/sheet2.xml");
  EXPECT_TRUE(has_formula(third_xml, "COUNTA(J5:AM5)"));
}

TEST_F(PlanRunTest, LogLinesComeInTheOrderOfTheRun) {
  write_and_run();
  ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;
  const auto log = result_.log_lines();
  const auto month = line_index(log, "Month\t6");
  ASSERT_GE(month, 0) << result_.log;
  EXPECT_EQ(log.at(static_cast<std::size_t>(month - 1)), "Year\t2026");
  EXPECT_EQ(log.at(static_cast<std::size_t>(month + 1)), sep);

  // Reading: the hidden row of the shared sheet, once per channel that walks it, then the
  // warning of the unmapped channel.
  const auto hidden1 = line_index(log, "Row 4 is hidden for tv channel1 -- skipping");
  const auto hidden2 = line_index(log, "Row 4 is hidden for tv channel2 -- skipping");
  const auto unmapped = line_index(log, "Warning: Missing sheet mapping for tv channel4, so skipping it.");
  EXPECT_LT(month, hidden1);
  EXPECT_LT(hidden1, hidden2);
  EXPECT_LT(hidden2, unmapped);

  // Planning and writing, channel after channel.
  std::ptrdiff_t previous = unmapped;
  for (const std::string tv : {"channel1", "channel2", "channel3"}) {
    const auto block = line_index(log, "TV " + tv + " shows:");
    ASSERT_GT(block, previous) << tv << "\n" << result_.log;
    EXPECT_EQ(log.at(static_cast<std::size_t>(block + 1)), sep);
    EXPECT_EQ(log.at(static_cast<std::size_t>(block + 2)), "Solving TV " + tv + ".");
    previous = block;
  }
  // The writer walks the shared sheet again: a second hidden-row line for each of its channels.
  EXPECT_EQ(count_of(log, "Row 4 is hidden for tv channel1 -- skipping"), 2);
  EXPECT_EQ(count_of(log, "Row 4 is hidden for tv channel2 -- skipping"), 2);
  EXPECT_EQ(count_of(log, "Row 4 is hidden for tv channel3 -- skipping"), 0);
  EXPECT_GT(line_index(log, "Row 4 is hidden for tv channel1 -- skipping", static_cast<std::size_t>(hidden1 + 1)),
            line_index(log, "TV channel1 shows:"));
  EXPECT_EQ(count_of(log, "Warning: Missing sheet mapping for tv channel4, so skipping it."), 1);
  EXPECT_EQ(line_index(log, "Adding preselected spot for day 2026-06-05 and show talk in tv channel2") >
                line_index(log, "TV channel2 shows:"),
            true);
}

TEST_F(PlanRunTest, FailedChannelIsWrittenAndTheClosingWarningFollowsTheSave) {
  make_channel2_fail(campaign_);
  write_and_run();
  ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;
  auto out = result_.out_lines();
  // Before anything is solved, the preselections that cannot air, the marked one among them.
  EXPECT_NE(std::find(out.begin(), out.end(), channel2_marked_preselection), out.end()) << result_.out;
  EXPECT_GT(erase_preselection_warnings(out), 1u);
  ASSERT_GE(out.size(), 5u + 7u) << result_.out;
  EXPECT_EQ(out[2], "channel2       \tFailed");
  // Why, right after the status line: the preselection on the avoided cell, with its cell,
  // among the rules that keep channel2 from a plan (every day cell of channel2 holds a
  // label, more than its budget and caps can carry). The placement tests show the rest.
  std::size_t next = 3;
  bool preselections_named = false;
  for (; next < out.size() && out[next].starts_with("Warning: channel2: "); ++next) {
    preselections_named = preselections_named ||
                          out[next].find("(plan.xlsx sheet \"Shared\" cell S7) cannot air there") != std::string::npos;
  }
  EXPECT_GT(next, 3u) << result_.out;
  EXPECT_TRUE(preselections_named) << result_.out;
  ASSERT_GE(out.size(), next + 2 + 6) << result_.out;
  EXPECT_EQ(out[next], "channel3       \tSuccess");
  EXPECT_EQ(out[next + 1], "Warning: Some of TVs were not solved, for all those that failed, check following: ");
  EXPECT_EQ(out.back(),
            "6) check if budgets per ISO week are too tight, this can be problematic when budgets are low; ");

  const auto log = result_.log_lines();
  const auto warning = line_index(log, out[next + 1]);
  const auto last_block = line_index(log, "TV channel3 shows:");
  EXPECT_GT(warning, last_block);

  const auto wb = open_plan_out(dir_.path());
  ASSERT_TRUE(wb);
  const workbook::Sheet* shared = wb->sheet_by_name("Shared");
  ASSERT_TRUE(shared);
  // Written all the same: a channel without any plan gets empty labels, so each of its 90
  // day cells lost the blank plan's text, while fills stay.
  for (const int row : shared_channel2_rows) {
    EXPECT_EQ(day_texts(*shared, row), std::vector<std::string>(campaign_days, "")) << "row " << row;
  }
  EXPECT_EQ(shared->fill_argb(7, first_day_col + 9), "FFFF0000");
  EXPECT_EQ(shared->fill_argb(7, first_day_col + 8), "00000000");

  // The report tells why as well, in the warnings' words after the channel's name.
  auto report = workbook::open_workbook(dir_.path() / "plan_report.xlsx", workbook::Mode::cached_values);
  ASSERT_TRUE(report.workbook) << report.error;
  const workbook::Sheet* why = report.workbook->sheet_by_name("Why no plan");
  ASSERT_TRUE(why);
  EXPECT_EQ(why->cell(3, 1), Value{std::string("Channel 2")});  // as the brief names it
  EXPECT_EQ(why->cell(3, 2), Value{std::string("Infeasible")});
  EXPECT_EQ(why->cell(3, 3), Value{out[3].substr(std::string("Warning: channel2: ").size())});
  // The neighbours of the written cells are untouched: row labels and the other channels.
  EXPECT_EQ(shared->cell(7, 2), Value{std::string("Film")});
  EXPECT_EQ(shared->cell(shared_channel4_row, first_day_col + 2), Value{std::string("passed over")});
}

TEST_F(PlanRunTest, AnEarlierPlanOutIsReplaced) {
  PlanSheetSpec stale = campaign_.shared;
  stale.cells.set(1, 50, "stale result of an earlier run");
  write_plan_xlsx(path("plan_out.xlsx"), {stale, campaign_.channel3});
  write_and_run();
  ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;
  const auto wb = open_plan_out(dir_.path());
  ASSERT_TRUE(wb);
  EXPECT_TRUE(is_empty(wb->sheet_by_name("Shared")->cell(1, 50)));

  // A second run replaces the first run's labels with a fresh copy of the blank plan.
  campaign_.config["tv_sheet_mappings"].erase("channel3");
  std::ofstream(path("config.json")) << campaign_.config.dump(2);
  const RunResult second = run_spotplan(dir_.path());
  ASSERT_EQ(second.exit_status, 0) << second.out;
  const auto again = open_plan_out(dir_.path());
  ASSERT_TRUE(again);
  for (const int row : channel3_rows) {
    for (const auto& text : day_texts(*again->sheet_by_name("Channel 3"), row)) EXPECT_EQ(text, "");
  }
}

TEST_F(PlanRunTest, WeekCoverageErrorLeavesTheEarlierPlanOut) {
  set_brief_weeks(campaign_, {{23, 7}, {24, 7}, {25, 7}, {26, 7}});
  write_plan_xlsx(path("plan_out.xlsx"), {campaign_.channel3});  // an earlier output, kept
  const std::string earlier = read_file(path("plan_out.xlsx"));
  write_and_run();
  EXPECT_EQ(result_.exit_status, 1);
  const std::string error = "Error: Day 2026-06-29 does not belong to either of ISO weeks mentioned in brief.";
  EXPECT_EQ(result_.out_lines().back(), error);
  EXPECT_EQ(result_.log_lines().back(), error);
  EXPECT_EQ(read_file(path("plan_out.xlsx")), earlier);
}

// Formulas in the cells that the walk reads: the channel column, the show column and the
// header cell. The reader sees their cached values; the writer must see the same rows.
TEST_F(PlanRunTest, FormulasInTheWalkedColumnsStillLineUpReaderAndWriter) {
  SheetCells& shared = campaign_.shared.cells;
  for (const int row : {2, 3, 4, 5}) shared.set_formula(row, 1, "=\"Channel \"&\"1\"", std::string("Channel 1"));
  for (const int row : shared_channel2_rows) shared.set_formula(row, 1, "=$AZ$1", std::string("Channel 2"));
  shared.set(1, 52, "Channel 2");
  SheetCells& third = campaign_.channel3.cells;
  third.set_formula(header_row, 2, "=\"Sho\"&\"ws\"", std::string("Shows"));
  third.set_formula(5, 2, "=\"Seri\"&\"es\"", std::string("Series"));
  third.set_formula(7, 2, "=\"\"", std::string(""));  // an empty-looking row that ends the block
  third.set(7, first_day_col + 1, "below the block");
  write_and_run();
  ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;

  const auto wb = open_plan_out(dir_.path());
  ASSERT_TRUE(wb);
  const workbook::Sheet* out_shared = wb->sheet_by_name("Shared");
  const workbook::Sheet* out_third = wb->sheet_by_name("Channel 3");
  int channel1_labels = 0;
  for (const int row : shared_channel1_rows) {
    for (const auto& text : day_texts(*out_shared, row)) channel1_labels += text.empty() ? 0 : 1;
  }
  EXPECT_GT(channel1_labels, 0);
  EXPECT_EQ(out_shared->cell(6, first_day_col + 4), Value{std::string("A")});
  EXPECT_EQ(out_shared->cell(shared_hidden_row, first_day_col + 4), Value{std::string("not a label, never read")});
  int channel3_labels = 0;
  for (const int row : channel3_rows) {
    for (const auto& text : day_texts(*out_third, row)) channel3_labels += text.empty() ? 0 : 1;
  }
  EXPECT_GT(channel3_labels, 0);
  EXPECT_EQ(out_third->cell(7, first_day_col + 1), Value{std::string("below the block")});

  const std::string shared_xml = read_package_part(path("plan_out.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(has_formula(shared_xml, "\"Channel \"&amp;\"1\"")) << shared_xml.substr(0, 600);
  EXPECT_TRUE(has_formula(shared_xml, "$AZ$1"));
  const std::string third_xml = read_package_part(path("plan_out.xlsx"), "xl/worksheets/sheet2.xml");
  EXPECT_TRUE(has_formula(third_xml, "\"Seri\"&amp;\"es\""));
}

}  // namespace
}  // namespace spotplan::testing
