// Numbers that no campaign holds, seen from a whole run: refused with a message naming the
// cell, where the solver library would otherwise fail an assertion and abort the process in
// silence; and numbers at the very ends of their ranges, which must still be planned.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

struct RangeCase {
  const char* name;
  std::function<void(Campaign&)> change;
  std::string message;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class OutOfRangeRunTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OutOfRangeRunTest, EndsWithTheMessageBeforeAnythingIsPlanned) {
  TempDir dir;
  Campaign campaign = standard_campaign();
  GetParam().change(campaign);
  write_campaign(campaign, dir.path());
  const RunResult run = run_spotplan(dir.path());
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string line = "Error: " + GetParam().message + "\n";
  ASSERT_GE(run.out.size(), line.size());
  EXPECT_EQ(run.out.substr(run.out.size() - line.size()), line);
  EXPECT_NE(run.log.find(line), std::string::npos) << run.log;
  EXPECT_FALSE(std::filesystem::exists(dir / "plan_out.xlsx"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRangeRunTest,
    ::testing::Values(
        RangeCase{"ClientBudgetOf1e308",
                  [](Campaign& c) { c.brief.set(brief_channel_row(2), brief_col("tv_info_budget_eur_col"), 1e308); },
                  "brief.xlsx cell D14: expected a number from 0 to 1000000000 for client_budget_eur of tv channel2, "
                  "found the number 1e+308"},
        RangeCase{"NegativeBuyingPrice", [](Campaign& c) { c.buying.set(2, 2, std::int64_t{-300}); },
                  "buying_conditions.xlsx cell B2: expected a number from 0 to 1000000000 for the NPT price of TV "
                  "group \"groupa\", found the number -300"},
        RangeCase{"SeasonalCoefficientOfMinus1e308", [](Campaign& c) { c.buying.set(9, 3, -1e308); },
                  "buying_conditions.xlsx cell C9: expected a number from 0 to 1000 for the seasonal coefficient of "
                  "TV group \"groupb\", found the number -1e+308"},
        RangeCase{"ShowGrpOf1e308", [](Campaign& c) { c.shared.cells.set(5, 6, 1e308); },
                  "plan.xlsx sheet \"Shared\" cell F5: expected a number from 0 to 1000 for the cpp coef of show "
                  "\"evening\", found the number 1e+308"},
        RangeCase{"ShowK2Of1e308", [](Campaign& c) { c.shared.cells.set(7, 8, 1e308); },
                  "plan.xlsx sheet \"Shared\" cell H7: expected a number from 0 to 1000 for the k2 coef of show "
                  "\"film\", found the number 1e+308"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every number of channel1 at the top of its range: the solver takes the channel like any
// other, and the log shows only finite figures.
TEST(NumbersAtTheirBounds, ArePlannedWithFiniteFigures) {
  TempDir dir;
  Campaign c = standard_campaign();
  const int row = brief_channel_row(1);
  c.brief.set(row, brief_col("tv_info_budget_eur_col"), 1e9);
  c.brief.set(row, brief_col("tv_info_cpp_selling_eur_col"), 1e9);
  c.brief.set(row, brief_col("tv_info_scoef_selling_col"), std::int64_t{1000});
  c.brief.set(row, brief_col("tv_info_aff_col"), std::int64_t{1000});
  c.brief.set(row, brief_col("tv_info_grp_col"), 1e9);
  c.buying.set(2, 2, 1e9).set(3, 2, 1e9).set(9, 2, std::int64_t{1000});
  for (const int show_row : shared_channel1_rows) {
    c.shared.cells.set(show_row, 6, 1000.0).set(show_row, 7, 1000.0).set(show_row, 8, 1000.0).set(show_row, 9, 1000.0);
  }
  write_campaign(c, dir.path());
  const RunResult run = run_spotplan(dir.path());
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  int summaries = 0;
  for (const std::string& line : run.log_lines()) {
    if (!line.starts_with("TV:")) continue;
    ++summaries;
    EXPECT_FALSE(std::regex_search(line, std::regex(R"(\b(nan|inf)\b|n/a)", std::regex::icase))) << line;
  }
  EXPECT_EQ(summaries, 3);
}

}  // namespace
}  // namespace spotplan::testing
