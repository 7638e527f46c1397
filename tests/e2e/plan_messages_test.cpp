// The plan reader's messages as a user sees them from a whole run: one change to the
// standard campaign folder per case.
#include <gtest/gtest.h>

#include <functional>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

enum class Ends {
  error,        // "Error: " + message on the console and in the log, exit status 1, no plan_out.xlsx
  stream_only,  // message alone on the error stream, not in the log, exit status 1
  warning,      // "Warning: " + message on the console and in the log, exit status 0
};

struct MessageCase {
  const char* name;
  std::function<void(Campaign&)> change;
  Ends ends;
  std::string message;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

Json& shared_layout(Campaign& c) { return c.config["shared_plan"]; }
Json& header_layout(Campaign& c) { return c.config["header_plan"]; }

std::vector<MessageCase> message_cases() {
  return {
      {"CppText", [](Campaign& c) { c.shared.cells.set(3, 6, "n/a"); }, Ends::error,
       "plan.xlsx sheet \"Shared\" cell F3: expected a number for the cpp coef of show \"noon\", found the text "
       "\"n/a\""},
      {"K2Empty", [](Campaign& c) { c.shared.cells.clear(5, 8); }, Ends::error,
       "plan.xlsx sheet \"Shared\" cell H5: expected a number for the k2 coef of show \"evening\", found an empty "
       "cell"},
      {"CppEmpty", [](Campaign& c) { c.shared.cells.clear(3, 6); }, Ends::error,
       "Row 3 column 6 for TV channel1 with show \"noon\" does not have cpp coef set, please set it, or otherwise "
       "remove this row from the plan. (plan.xlsx sheet \"Shared\" cell F3)"},
      {"TargetEmpty", [](Campaign& c) { c.channel3.cells.clear(5, 7); }, Ends::error,
       "Row 5 column 7 for TV channel3 with show \"series\" does not have target cpp coef set, please set it, or "
       "otherwise remove this row from the plan. (plan.xlsx sheet \"Channel 3\" cell G5)\nNote that target cpp coef is "
       "in the column that is immediatelly "
       "after cpp coef column. So if you have other column in between, please remove it."},
      {"CppHeaderUnconfigured", [](Campaign& c) { shared_layout(c).erase("col_header_cpp_coef"); }, Ends::error,
       "There is not cpp coef column for TV channel1"},
      {"CppHeaderNowhere", [](Campaign& c) { shared_layout(c)["col_header_cpp_coef"] = "CPP index"; }, Ends::error,
       "There is not cpp coef column for TV channel1, please set in the column named \"CPP index\" in the plan "
       "file. (plan.xlsx sheet \"Shared\")"},
      {"TargetHeaderNowhere", [](Campaign& c) { shared_layout(c)["col_header_cpp_target_coef"] = "TRP coef"; },
       Ends::error,
       "There is not target cpp coef column for TV channel1: plan.xlsx sheet \"Shared\" holds the header \"TRP "
       "coef\" in no cell of rows 1 to 1999 and columns 1 to 199."},
      {"NoPtColumn", [](Campaign& c) { shared_layout(c).erase("col_pt"); }, Ends::error,
       "There is no way to determine if show morning is prime time or non prime time"},
      {"InvalidPreselected", [](Campaign& c) { c.shared.cells.set(3, first_day_col + 6, "a"); }, Ends::error,
       "Preselected spot a in plan for tv channel1 is not valid (plan.xlsx sheet \"Shared\" cell P3: \"a\"; the spots "
       "are A, B)"},
      {"NoShowsInChannelColumn", [](Campaign& c) { shared_layout(c)["col_tv"] = 3; }, Ends::error,
       "There are no shows extracted for TV channel1, please check the plan file and configuration. Maybe, TV "
       "column is not correctly set? Currently it is in column 3. (plan.xlsx sheet \"Shared\")"},
      {"NoShowsBelowHeader", [](Campaign& c) { header_layout(c)["row_show_header"] = "shows"; }, Ends::error,
       "There are no shows extracted for TV channel3, please check the plan file and configuration. Maybe, the "
       "show header is not correctly set? plan.xlsx sheet \"Channel 3\" has no visible row whose cell in column 2 "
       "holds \"shows\" followed by a visible show row, in rows 1 to 2000."},
      {"NeitherWay", [](Campaign& c) { header_layout(c).erase("row_show_header"); }, Ends::error,
       "Plan configuration for tv channel3 does not support neither col_tv nor row_show_header column"},
      {"TimeWithoutColon", [](Campaign& c) { c.channel3.cells.set(6, 3, "2300"); }, Ends::error,
       "plan.xlsx sheet \"Channel 3\" cell C6: expected a time such as 20:30 for show \"night talk\", found "
       "\"2300\""},
      {"IntervalCellNoText", [](Campaign& c) { c.shared.cells.set(5, 3, 0.5); }, Ends::error,
       "plan.xlsx sheet \"Shared\" cell C5: expected a time interval such as 20:00 - 21:30 for show \"evening\", "
       "found the number 0.5"},
      {"StartTimeDateTime", [](Campaign& c) { c.channel3.cells.set(4, 3, date_time(2026, 6, 1, 7, 30)); }, Ends::error,
       "plan.xlsx sheet \"Channel 3\" cell C4: expected a start time such as 20:30 for show \"breakfast\", found "
       "the date-time 2026-06-01 07:30:00"},
      {"WeekdaysNotWhole", [](Campaign& c) { c.shared.cells.set(7, 4, "1-5"); }, Ends::error,
       "plan.xlsx sheet \"Shared\" cell D7: expected weekday numbers separated by commas such as 1, 3, 5 for show "
       "\"film\", found the text \"1-5\" with the piece \"1-5\""},
      {"IntervalWithoutHyphen", [](Campaign& c) { c.shared.cells.set(3, 3, "12:00"); }, Ends::stream_only,
       "There is a problem with time intervals in the plan file in row 3 and column 3. (plan.xlsx sheet \"Shared\" "
       "cell C3: the text \"12:00\")"},
      {"PrimeTimeUnrecognised", [](Campaign& c) { c.shared.cells.set(3, 5, "pt"); }, Ends::warning,
       "Unrecognized value for prime time pt for show noon and tv channel1 time start 12.0 (plan.xlsx sheet "
       "\"Shared\" cell E3)"},
      {"NoSheetOfThatName",
       [](Campaign& c) {
         c.config["tv_sheet_mappings"]["channel3"] = "Channel 9";
         c.config["sheet_plan_mappings"]["channel9"] = "header_plan";
       },
       Ends::warning, "There is no sheet for name Channel 9. (did you mean \"Channel 3\"?)"},
      {"NoPlanConfiguration", [](Campaign& c) { c.config["tv_sheet_mappings"]["channel3"] = "Other Sheet"; },
       Ends::warning, "There is no plan configuration for sheet Other Sheet."},
  };
}

class PlanMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PlanMessageTest, ReachesTheUserAsItShould) {
  TempDir dir;
  Campaign campaign = standard_campaign();
  GetParam().change(campaign);
  write_campaign(campaign, dir.path());
  const RunResult run = run_spotplan(dir.path());
  const std::string& message = GetParam().message;
  switch (GetParam().ends) {
    case Ends::error:
      EXPECT_EQ(run.exit_status, 1);
      ASSERT_GE(run.out.size(), message.size());
      EXPECT_EQ(run.out.substr(run.out.size() - message.size() - 8), "Error: " + message + "\n");
      EXPECT_NE(run.log.find("Error: " + message + "\n"), std::string::npos) << run.log;
      EXPECT_FALSE(std::filesystem::exists(dir / "plan_out.xlsx"));
      break;
    case Ends::stream_only:
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.err, message + "\n");
      EXPECT_EQ(run.out.find(message), std::string::npos);
      EXPECT_EQ(run.log.find(message), std::string::npos);
      EXPECT_FALSE(std::filesystem::exists(dir / "plan_out.xlsx"));
      break;
    case Ends::warning:
      EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
      EXPECT_NE(run.out.find("Warning: " + message + "\n"), std::string::npos) << run.out;
      EXPECT_NE(run.log.find("Warning: " + message + "\n"), std::string::npos);
      EXPECT_TRUE(std::filesystem::exists(dir / "plan_out.xlsx"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanMessageTest, ::testing::ValuesIn(message_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Layout keys that a run needs end it with a message naming the key while the plans are
// read, before the copy and before anything is solved, the writer's col_plan_start too.
struct MissingKeyCase {
  const char* name;
  const char* layout;
  const char* key;
};

void PrintTo(const MissingKeyCase& c, std::ostream* os) { *os << c.name; }

class MissingLayoutKeyTest : public ::testing::TestWithParam<MissingKeyCase> {};

TEST_P(MissingLayoutKeyTest, EndsTheRunNamingTheKey) {
  TempDir dir;
  Campaign campaign = standard_campaign();
  campaign.config[GetParam().layout].erase(GetParam().key);
  write_campaign(campaign, dir.path());
  const RunResult run = run_spotplan(dir.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find(GetParam().key), std::string::npos) << run.err;
  EXPECT_NE(run.log.find(GetParam().key), std::string::npos) << run.log;
  EXPECT_EQ(run.out.find("\tSuccess"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "plan_out.xlsx"));
}

INSTANTIATE_TEST_SUITE_P(Keys, MissingLayoutKeyTest,
                         ::testing::Values(MissingKeyCase{"ShowColumn", "header_plan", "col_show"},
                                           MissingKeyCase{"TimeColumn", "shared_plan", "col_time_int"},
                                           MissingKeyCase{"PlanStart", "header_plan", "col_plan_start"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spotplan::testing
