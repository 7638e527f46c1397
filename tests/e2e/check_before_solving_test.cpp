// Faults that once showed only after every channel was solved, or not at all: each is
// reported before the first status line of a run, and `--check` reports it too and exits 1.
// One change to a campaign folder per case, run once to plan and once with --check.
#include <gtest/gtest.h>

#include <functional>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

enum class Reported {
  nothing,       // no fault: planned as the unchanged folder is
  warning,       // "Warning: " + message on standard output and in the log; the run goes on
  error,         // "Error: " + message, the last line of standard output and of the log
  config_error,  // "Error: " + message on the error stream and the last line of the log
};

struct FaultCase {
  const char* name;
  std::function<void(Campaign&)> change;
  std::function<void(const Campaign&, const fs::path&)> after_writing;  // may be empty
  Reported reported;
  std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> status_lines = {"channel1       \tSuccess", "channel2       \tSuccess",
                                               "channel3       \tSuccess"};

void rename_member(Json& object, const std::string& from, const std::string& to) {
  object[to] = object[from];
  object.erase(from);
}

// Writes the file again with a sheet of notes on top of the one that should be read.
void notes_on_top(const fs::path& path, const SheetCells& cells, const std::string& sheet) {
  SheetCells notes;
  notes.set(1, 1, "Read me first");
  write_xlsx(path, {SheetSpec{"Notes", notes}, SheetSpec{sheet, cells}}, 0);
}

const std::string lock_warning_end =
    " lies beside it. The plan is written all the same; close plan_out.xlsx there without saving it, or the "
    "application may save its old copy over the new plan.";

std::vector<FaultCase> fault_cases() {
  return {
      {"Unchanged", [](Campaign&) {}, {}, Reported::nothing, ""},
      {"ColourToAvoidMistyped",
       [](Campaign& c) { rename_member(c.config["shared_plan"], "color_to_avoid", "color_to_aviod"); },
       {},
       Reported::warning,
       "config.json: member \"shared_plan\".\"color_to_aviod\" is not used by spotplan; did you mean "
       "\"color_to_avoid\"?"},
      {"K2HeaderMistyped",
       [](Campaign& c) { rename_member(c.config["shared_plan"], "col_header_k2_coef", "col_header_k2_coeff"); },
       {},
       Reported::warning,
       "config.json: member \"shared_plan\".\"col_header_k2_coeff\" is not used by spotplan; did you mean "
       "\"col_header_k2_coef\"?"},
      {"TopLevelMemberNobodyReads",
       [](Campaign& c) { c.config["version"] = 2; },
       {},
       Reported::warning,
       "config.json: member \"version\" is not used by spotplan"},
      {"PlanStartMistyped",
       [](Campaign& c) { rename_member(c.config["header_plan"], "col_plan_start", "col_plan_strat"); },
       {},
       Reported::config_error,
       "config.json: member \"col_plan_start\" of plan layout of tv channel3 is missing"},
      {"NamesAsTheWorkbooksWriteThem",
       [](Campaign& c) {
         c.config["tv_groups"] = {{"groupa", {"Channel 1", "Channel-2"}}, {"groupb", {"Channel 3"}}};
         c.config["tv_sheet_mappings"] = {{"Channel 1", "Shared"}, {"CHANNEL 2", "SHARED"}, {"Channel 3", "Channel 3"}};
         c.config["sheet_plan_mappings"] = {{"Shared", "shared_plan"}, {"Channel 3", "header_plan"}};
       },
       {},
       Reported::nothing,
       ""},
      {"ChannelKeysAlike",
       [](Campaign& c) { c.config["tv_sheet_mappings"]["Channel 1"] = "Channel 3"; },
       {},
       Reported::config_error,
       "config.json: members \"channel1\" and \"Channel 1\" of \"tv_sheet_mappings\" are the same name \"channel1\" "
       "in normalised form; keep one of them"},
      {"SheetKeysAlike",
       [](Campaign& c) { c.config["sheet_plan_mappings"]["SHARED"] = "header_plan"; },
       {},
       Reported::config_error,
       "config.json: members \"shared\" and \"SHARED\" of \"sheet_plan_mappings\" are the same name \"shared\" in "
       "normalised form; keep one of them"},
      {"DayColumnDeletedBeforeACountFormula",
       [](Campaign& c) {
         // The day columns end one early: each show row's count formula now stands in the
         // last day's column.
         SheetCells& cells = c.shared.cells;
         for (int row = 2; row <= 9; ++row) {
           cells.clear(row, count_col);
           cells.set_formula(row, count_col - 1, "=COUNTA(J" + std::to_string(row) + ":AL" + std::to_string(row) + ")",
                             0.0);
         }
       },
       {},
       Reported::error,
       "plan.xlsx sheet \"Shared\" cell AM2: a label would overwrite the formula in this cell; the day cells of tv "
       "channel1 are columns J to AM (col_plan_start 10, 30 campaign days), so move the formula right of them or "
       "correct col_plan_start"},
      {"SpotSharesAddUpToMoreThanOne",
       [](Campaign& c) { c.brief.set(9, brief_col("spots_info_share_col"), 0.6); },
       {},
       Reported::warning,
       "brief.xlsx: the spot shares add up to 1.10, not 1 (cells D9 to D10)"},
      {"BudgetTypedAsAnAmbiguousText",
       [](Campaign& c) { c.brief.set(brief_channel_row(1), brief_col("tv_info_budget_eur_col"), "30.000"); },
       {},
       Reported::error,
       "brief.xlsx cell D13: expected a number or an empty cell for client_budget_eur of tv channel1, found the text "
       "\"30.000\", which may mean 30 or 30000: enter the number as a number, not as a text"},
      {"PreselectedLabelWithATrailingSpace",
       [](Campaign& c) { c.shared.cells.set(3, first_day_col + 6, "A "); },
       {},
       Reported::error,
       "Preselected spot A  in plan for tv channel1 is not valid (plan.xlsx sheet \"Shared\" cell P3: \"A\" followed "
       "by a space; the spots are A, B)"},
      {"NumberInTheFirstDayColumn",
       [](Campaign& c) { c.shared.cells.set(5, first_day_col, std::int64_t{2}); },
       {},
       Reported::error,
       "Preselected spot 2 in plan for tv channel1 is not valid (plan.xlsx sheet \"Shared\" cell J5: the number 2; "
       "the spots are A, B; col_plan_start 10 names column J as the campaign's first day, 2026-06-01)"},
      {"DayColumnDeletedWithNothingRightOfTheDays",
       [](Campaign& c) {
         // The day columns from the 10th on moved one to the left: only the header shows it.
         SheetCells& cells = c.shared.cells;
         for (int j = 9; j < campaign_days - 1; ++j) cells.set(1, first_day_col + j, std::int64_t{j + 2});
         cells.clear(1, first_day_col + campaign_days - 1);
       },
       {},
       Reported::error,
       "plan.xlsx sheet \"Shared\" cell S1: the header of the day column of 2026-06-10 holds the day 11; was a day "
       "column deleted or inserted? The day columns of tv channel1 are J to AM (col_plan_start 10, 30 campaign "
       "days)"},
      {"OpenInLibreOffice", [](Campaign&) {},
       [](const Campaign&, const fs::path& dir) { write_file(dir / ".~lock.plan_out.xlsx#", "someone,host"); },
       Reported::warning,
       "plan_out.xlsx seems to be open in a spreadsheet application: its lock file .~lock.plan_out.xlsx#" +
           lock_warning_end},
      {"OpenInExcel", [](Campaign&) {},
       [](const Campaign&, const fs::path& dir) { write_file(dir / "~$plan_out.xlsx", "x"); }, Reported::warning,
       "plan_out.xlsx seems to be open in a spreadsheet application: its lock file ~$plan_out.xlsx" + lock_warning_end},
      {"BriefSavedWithAnotherSheetOnTop", [](Campaign&) {},
       [](const Campaign& c, const fs::path& dir) { notes_on_top(dir / "brief.xlsx", c.brief, "Brief"); },
       Reported::error, "brief.xlsx sheet \"Notes\": no cell equal to \"TV channel\" in column B from row 9 down"},
      {"BuyingConditionsSavedWithAnotherSheetOnTop", [](Campaign&) {},
       [](const Campaign& c, const fs::path& dir) {
         notes_on_top(dir / "buying_conditions.xlsx", c.buying, "Conditions");
       },
       Reported::error,
       "In buying conditions cells A1, A2 and A3 must have values TV, NPT and PT (buying_conditions.xlsx sheet "
       "\"Notes\" cell A1: the text \"Read me first\")"},
  };
}

bool has_status_line(const RunResult& run) {
  for (const std::string& line : run.out_lines()) {
    if (line.ends_with("\tSuccess") || line.ends_with("\tFailed")) return true;
  }
  return false;
}

void expect_error_reported(const RunResult& run, const FaultCase& c) {
  EXPECT_EQ(run.exit_status, 1);
  const std::string line = "Error: " + c.message;
  if (c.reported == Reported::error) {
    ASSERT_FALSE(run.out_lines().empty());
    EXPECT_EQ(run.out_lines().back(), line);
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.err, line + "\n");
  }
  ASSERT_FALSE(run.log_lines().empty());
  EXPECT_EQ(run.log_lines().back(), line);
  EXPECT_FALSE(has_status_line(run)) << run.out;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  RunResult run(const TempDir& dir, const std::vector<std::string>& arguments) {
    const FaultCase& c = GetParam();
    Campaign campaign = clean_campaign();
    c.change(campaign);
    write_campaign(campaign, dir.path());
    if (c.after_writing) c.after_writing(campaign, dir.path());
    return run_spotplan_in(dir.path(), arguments);
  }
};

TEST_P(FaultTest, IsReportedBeforeAnythingIsSolved) {
  const FaultCase& c = GetParam();
  TempDir dir;
  const RunResult planned = run(dir, {});
  switch (c.reported) {
    case Reported::nothing:
      EXPECT_EQ(planned.exit_status, 0) << planned.err;
      EXPECT_EQ(planned.out_lines(), status_lines);
      break;
    case Reported::warning: {
      EXPECT_EQ(planned.exit_status, 0) << planned.err;
      const std::vector<std::string> expected = {"Warning: " + c.message, status_lines[0], status_lines[1],
                                                 status_lines[2]};
      EXPECT_EQ(planned.out_lines(), expected);
      EXPECT_NE(planned.log.find("Warning: " + c.message + "\n"), std::string::npos);
      EXPECT_TRUE(fs::exists(dir / "plan_out.xlsx"));
      break;
    }
    case Reported::error:
    case Reported::config_error:
      expect_error_reported(planned, c);
      EXPECT_FALSE(fs::exists(dir / "plan_out.xlsx"));
      break;
  }
}

TEST_P(FaultTest, IsReportedByCheck) {
  const FaultCase& c = GetParam();
  TempDir dir;
  const RunResult checked = run(dir, {"--check"});
  const std::string channels = "Check done: 3 channels ready to plan, ";
  switch (c.reported) {
    case Reported::nothing:
      EXPECT_EQ(checked.exit_status, 0) << checked.out << checked.err;
      ASSERT_FALSE(checked.out_lines().empty());
      EXPECT_EQ(checked.out_lines().back(), channels + "nothing to correct.");
      break;
    case Reported::warning:
      EXPECT_EQ(checked.exit_status, 1);
      ASSERT_FALSE(checked.out_lines().empty());
      EXPECT_EQ(checked.out_lines().front(), "Warning: " + c.message);
      EXPECT_EQ(checked.out_lines().back(), channels + "1 warning.");
      break;
    case Reported::error:
    case Reported::config_error:
      expect_error_reported(checked, c);
      EXPECT_EQ(checked.out.find("Check done"), std::string::npos);
      break;
  }
  EXPECT_EQ(checked.log.find("Solving TV"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "plan_out.xlsx"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultTest, ::testing::ValuesIn(fault_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Solving would refuse a campaign day outside the brief's weeks with the first channel; the
// check refuses it without solving.
TEST(CheckOnly, RefusesACampaignDayOutsideTheBriefsWeeks) {
  TempDir dir;
  Campaign campaign = clean_campaign();
  set_brief_weeks(campaign, {{23, 7}, {24, 7}, {25, 7}, {26, 7}});
  write_campaign(campaign, dir.path());
  const RunResult checked = run_spotplan_in(dir.path(), {"--check"});
  EXPECT_EQ(checked.exit_status, 1);
  const std::string error = "Error: Day 2026-06-29 does not belong to either of ISO weeks mentioned in brief.";
  EXPECT_EQ(checked.out_lines().back(), error);
  EXPECT_EQ(checked.log_lines().back(), error);
  EXPECT_FALSE(fs::exists(dir / "plan_out.xlsx"));
}

}  // namespace
}  // namespace spotplan::testing
