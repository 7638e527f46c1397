// The results table: aligned columns, the marks of rules and goals, channels without a
// plan, totals and file lines.
#include "report/results_table.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

TEST(ResultsTable, MarksEachRuleAndGoalAgainstTheBrief) {
  // Names with letters beyond ASCII line up by characters, not bytes.
  EXPECT_EQ(results_table(marked_channels()),
            (std::vector<std::string>{
                "Channel      Status      Airings    GRPs  GRP target  Affinity  Buying cost  Selling value  Rules     "
                "        PT off  Week lag  Daily diff  Marks",
                "Nova One     Optimal          50  100.00        none      1.00       600.00       1,000.00  met       "
                "       0.0 pts   0.0 pts           0",
                "Kanal Östra  Optimal          50  100.00        none      1.00       600.00       1,000.00  met       "
                "      +9.0 pts   0.0 pts           0  PT +9.0 pts",
                "Sonne TV     Optimal          50  100.00        none      1.00       600.00       1,000.00  met       "
                "      +5.0 pts   0.0 pts           0",
                "Ville Été    Optimal          50  100.00        none      1.00       600.00       1,000.00  met       "
                "       0.0 pts  -6.0 pts           0  week 14 -6.0 pts",
                "Loss TV      Optimal          50  100.00        none      1.00     1,200.00       1,000.00  met       "
                "       0.0 pts   0.0 pts           0  loss",
                "Short TV     Optimal          50  100.00        none      1.00       600.00         900.00  missed: "
                "budget   0.0 pts   0.0 pts           0",
                "Failed TV    Infeasible",
                "Total                        300  600.00                  1.00     4,200.00       5,900.00",
            }));
}

TEST(ResultsTable, APlanWithoutAiringsHasNoSharesAndOneChannelNoTotal) {
  PlanFigures empty = exact_plan("tva");
  empty.target_grp = 12.0;
  empty.airings = 0;
  empty.spot_selling = {0.0};
  empty.grps = empty.pt_grps = empty.trps = empty.selling_value = empty.buying_cost = 0.0;
  for (WeekFigures& w : empty.weeks) w.selling_value = 0.0;
  EXPECT_EQ(
      results_table({empty}),
      (std::vector<std::string>{
          "Channel  Status   Airings  GRPs  GRP target  Affinity  Buying cost  Selling value  Rules             "
          "   PT off  Week lag  Daily diff  Marks",
          "tva      Optimal        0  0.00       12.00         -         0.00           0.00  missed: budget, GRP "
          "      -         -           0",
      }));
  EXPECT_EQ(results_table({}), std::vector<std::string>{"No channel was planned."});
}

TEST(ResultsTable, FileLinesAlignThePathsAfterTheirLabels) {
  EXPECT_EQ(
      written_files({{"Plan", "/c/plan_out.xlsx"}, {"Report", "/c/plan_report.xlsx"}, {"Log", "/c/log.txt"}}),
      (std::vector<std::string>{"Plan:    /c/plan_out.xlsx", "Report:  /c/plan_report.xlsx", "Log:     /c/log.txt"}));
}

}  // namespace
}  // namespace spotplan
