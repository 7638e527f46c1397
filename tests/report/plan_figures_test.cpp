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
  EXPECT_EQ(f.tv, "tva");
  EXPECT_EQ(f.name, "Télé Ä");
  // A sells 20 + 20 + 60 of its cap of 63.75, B 25; week 23 sells 95 of its cap of 90.
  EXPECT_EQ(f.spot_selling, (std::vector<double>{100.0, 25.0}));
  EXPECT_EQ(f.spot_caps, (std::vector<double>{63.75, 63.75}));
  EXPECT_EQ(missed_rules(f), (std::vector<std::string>{"spot cap", "week cap"}));
  // Only Wednesday, the last day, changes: from 1 airing to none.
  EXPECT_EQ(f.daily_diff, 1);
  // Prime-time GRPs 6 of 11 against 40 %; week 24 sells 24 % against its 40 %.
  EXPECT_NEAR(*pt_share_off(f), 600.0 / 11.0 - 40.0, 1e-9);
  EXPECT_EQ(largest_week_shortfall(f)->week, 24);
  EXPECT_NEAR(largest_week_shortfall(f)->points, -16.0, 1e-9);
  EXPECT_EQ(plan_marks(f), (std::vector<std::string>{"PT +14.5 pts", "week 24 -16.0 pts"}));
}

TEST(PlanFigures, CountsEachShowAndItsPreselectedAiringsApart) {
  const ReportChannel c = report_channel();
  const PlanFigures f = plan_figures(c.tv, "Optimal", c.brief, c.shows, c.labels);
  ASSERT_EQ(f.shows.size(), 3u);
  const ShowFigures& prime = f.shows[0];
  EXPECT_EQ(prime.name, "Prime");
  EXPECT_EQ(prime.pt, true);
  EXPECT_EQ(prime.airings, 3);
  EXPECT_EQ(prime.spot_airings, (std::vector<int>{2, 1}));
  EXPECT_EQ(prime.preselected, 1);
  EXPECT_DOUBLE_EQ(prime.grps, 6.0);
  EXPECT_DOUBLE_EQ(prime.selling_value, 50.0);
  EXPECT_DOUBLE_EQ(prime.buying_cost, 15.0);
  // Day's preselected A became B: not a preselected airing.
  EXPECT_EQ(f.shows[1].preselected, 0);
  EXPECT_EQ(f.shows[1].spot_airings, (std::vector<int>{0, 2}));
  // The unknown label Z is no airing.
  EXPECT_EQ(f.shows[2].airings, 1);
  EXPECT_EQ(f.shows[2].pt, std::nullopt);
  EXPECT_EQ(f.preselected, 1);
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
  EXPECT_EQ(w23.spot_airings, (std::vector<int>{2, 2}));
  EXPECT_DOUBLE_EQ(w23.grps, 7.0);
  EXPECT_EQ(w23.spot_grps, (std::vector<double>{5.0, 2.0}));
  EXPECT_DOUBLE_EQ(w23.buying_cost, 21.0);
  EXPECT_DOUBLE_EQ(w24.buying_cost, 9.0);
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
  EXPECT_EQ(missed_rules(f), p.missed);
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
