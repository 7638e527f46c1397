// The results table: aligned columns, channels without a plan, totals and file lines.
#include "report/results_table.h"

#include <gtest/gtest.h>

namespace spotplan {
namespace {

PlanFigures planned(std::string tv, int airings, double grps, double trps, double buying, double selling,
                    std::optional<double> target_grp) {
  PlanFigures f = figures_without_plan(std::move(tv), "Optimal");
  f.has_plan = true;
  f.client_budget = 30000.0;
  f.target_aff = 0.9;
  f.target_grp = target_grp;
  f.airings = airings;
  f.grps = grps;
  f.trps = trps;
  f.buying_cost = buying;
  f.selling_value = selling;
  return f;
}

TEST(ResultsTable, AlignsEveryChannelAndTotalsThePlannedOnes) {
  const std::vector<PlanFigures> channels = {
      planned("novaone", 322, 336.0, 332.64, 16520.96, 29402.56, 250.0),
      figures_without_plan("novatwo", "Infeasible"),
      // A key with letters beyond ASCII lines up by characters, not bytes; its plan
      // misses its affinity and sells below the window.
      planned("télé", 8, 9.5, 5.0, 900.0, 1500.0, std::nullopt),
  };
  EXPECT_EQ(results_table(channels),
            (std::vector<std::string>{
                "Channel  Status      Airings    GRPs  GRP target  Affinity  Buying cost  Selling value  Targets",
                "novaone  Optimal         322  336.00      250.00      0.99    16,520.96      29,402.56  met",
                "novatwo  Infeasible",
                "télé     Optimal           8    9.50        none      0.53       900.00       1,500.00  missed: "
                "budget, affinity",
                "Total                    330  345.50                  0.98    17,420.96      30,902.56",
            }));
}

TEST(ResultsTable, OneChannelHasNoTotalAndNoChannelSaysSo) {
  const auto one = results_table({planned("tva", 0, 0.0, 0.0, 0.0, 0.0, 12.0)});
  EXPECT_EQ(one, (std::vector<std::string>{
                     "Channel  Status   Airings  GRPs  GRP target  Affinity  Buying cost  Selling value  Targets",
                     "tva      Optimal        0  0.00       12.00         -         0.00           0.00  missed: "
                     "budget, GRP",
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
