// The figures of a written plan, counted from its labels, and the rules checked on them.
#include "report/plan_figures.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

TEST(PlanFigures, CountsEveryAiringOfTheLabelsAtTheModelsPrices) {
  const ReportChannel c = report_channel();
  const PlanFigures f = plan_figures(c.tv, "Optimal", c.brief, c.shows, c.labels);
  ASSERT_TRUE(f.has_plan);
  EXPECT_EQ(f.status_name, "Optimal");
  EXPECT_EQ(f.airings, 6);
  EXPECT_EQ(f.spot_airings, (std::vector<int>{3, 3}));
  EXPECT_EQ(f.day_airings, (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
  // The show without a class counts as off prime time.
  EXPECT_DOUBLE_EQ(f.grps, 11.0);
  EXPECT_DOUBLE_EQ(f.pt_grps, 6.0);
  EXPECT_DOUBLE_EQ(npt_grps(f), 5.0);
  EXPECT_DOUBLE_EQ(f.trps, 11.2);
  EXPECT_DOUBLE_EQ(f.pt_trps, 7.2);
  EXPECT_DOUBLE_EQ(f.selling_value, 125.0);
  EXPECT_DOUBLE_EQ(f.buying_cost, 30.0);
  EXPECT_DOUBLE_EQ(margin(f), 95.0);
  EXPECT_DOUBLE_EQ(*affinity(f), 11.2 / 11.0);
  EXPECT_DOUBLE_EQ(*pt_share(f), 6.0 / 11.0);
  EXPECT_DOUBLE_EQ(f.client_budget, 125.0);
  EXPECT_DOUBLE_EQ(f.pt_share_target, 0.4);
  EXPECT_EQ(f.target_grp, 10.0);
  EXPECT_TRUE(missed_targets(f).empty());
}

TEST(PlanFigures, SplitsTheBriefsWeeksAndChecksTheirCaps) {
  const ReportChannel c = report_channel();
  const PlanFigures f = plan_figures(c.tv, "Optimal", c.brief, c.shows, c.labels);
  ASSERT_EQ(f.weeks.size(), 3u);
  const WeekFigures& w23 = f.weeks[0];
  const WeekFigures& w24 = f.weeks[1];
  const WeekFigures& w25 = f.weeks[2];
  EXPECT_EQ(w23.week, 23);
  EXPECT_EQ(w23.days, 4);
  EXPECT_EQ(w23.airings, 4);
  EXPECT_DOUBLE_EQ(w23.grps, 7.0);
  EXPECT_DOUBLE_EQ(w23.selling_value, 95.0);
  EXPECT_DOUBLE_EQ(w23.budget, 75.0);
  EXPECT_DOUBLE_EQ(w23.cap, 90.0);
  EXPECT_FALSE(under_cap(w23));
  EXPECT_DOUBLE_EQ(planned_share(f, w23), 0.76);
  EXPECT_EQ(w24.days, 3);
  EXPECT_EQ(w24.airings, 2);
  EXPECT_DOUBLE_EQ(w24.selling_value, 30.0);
  EXPECT_DOUBLE_EQ(w24.cap, 60.0);
  EXPECT_TRUE(under_cap(w24));
  EXPECT_DOUBLE_EQ(planned_share(f, w24), 0.24);
  // A brief week without campaign days is listed with nothing in it.
  EXPECT_EQ(w25.days, 0);
  EXPECT_EQ(w25.airings, 0);
  EXPECT_DOUBLE_EQ(w25.cap, 0.0);
  EXPECT_TRUE(under_cap(w25));
}

TEST(PlanFigures, AChannelWithoutPlanHasItsStatusAlone) {
  const PlanFigures f = figures_without_plan("tvb", "Infeasible");
  EXPECT_FALSE(f.has_plan);
  EXPECT_EQ(f.status_name, "Infeasible");
  EXPECT_EQ(f.airings, 0);
  EXPECT_TRUE(f.weeks.empty());
}

struct RuleCase {
  const char* what;
  double selling_value;
  double grps;
  double trps;
  std::optional<double> target_grp;
  bool in_window;
  std::optional<bool> grp_met;
  bool affinity_met;
  std::vector<std::string> missed;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class PlanRules : public ::testing::TestWithParam<RuleCase> {};

// Budget 1000 (window 980 to 1020), affinity target 1.2, GRP target as given.
TEST_P(PlanRules, AreCheckedAtTheirEdges) {
  const RuleCase& p = GetParam();
  PlanFigures f = figures_without_plan("tva", "Optimal");
  f.has_plan = true;
  f.client_budget = 1000.0;
  f.target_aff = 1.2;
  f.target_grp = p.target_grp;
  f.selling_value = p.selling_value;
  f.grps = p.grps;
  f.trps = p.trps;
  EXPECT_EQ(in_budget_window(f), p.in_window);
  EXPECT_EQ(grp_target_met(f), p.grp_met);
  EXPECT_EQ(affinity_met(f), p.affinity_met);
  EXPECT_EQ(missed_targets(f), p.missed);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PlanRules,
    ::testing::Values(
        RuleCase{"at the budget floor", 980.0, 100.0, 120.0, 100.0, true, true, true, {}},
        RuleCase{"at the budget ceiling", 1020.0, 100.0, 120.0, std::nullopt, true, std::nullopt, true, {}},
        RuleCase{"a cent below the floor", 979.99, 100.0, 120.0, std::nullopt, false, std::nullopt, true, {"budget"}},
        RuleCase{
            "a cent above the ceiling", 1020.01, 100.0, 120.0, std::nullopt, false, std::nullopt, true, {"budget"}},
        RuleCase{"GRPs at 95 % of the target", 1000.0, 95.0, 114.0, 100.0, true, true, true, {}},
        RuleCase{"GRPs just under 95 %", 1000.0, 94.99, 114.0, 100.0, true, false, true, {"GRP"}},
        RuleCase{"affinity just under its target",
                 1000.0,
                 100.0,
                 119.99,
                 std::nullopt,
                 true,
                 std::nullopt,
                 false,
                 {"affinity"}},
        RuleCase{"no airings: nothing to miss but the budget",
                 0.0,
                 0.0,
                 0.0,
                 std::nullopt,
                 false,
                 std::nullopt,
                 true,
                 {"budget"}},
        RuleCase{"everything missed", 900.0, 50.0, 50.0, 100.0, false, false, false, {"budget", "GRP", "affinity"}}));

}  // namespace
}  // namespace spotplan
