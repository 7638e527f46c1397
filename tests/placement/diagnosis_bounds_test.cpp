// The single-number bounds of the diagnosis on channels small enough to work out by
// hand, the rules as a change leaves them, and the start that the elastic search gets.
#include <gtest/gtest.h>

#include <cmath>

#include "lp/solver_status.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/changed_rules.h"
#include "placement/diagnosis/diagnosis_model.h"
#include "placement/diagnosis/reach.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;
using diagnosis::best_days;

const Date monday = ymd(2026, 5, 4);

struct DaysCase {
  const char* what;
  std::vector<double> value;
  std::vector<unsigned char> open;
  std::vector<unsigned char> forced;
  std::int64_t cap;
  double best;
};

void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.what; }

class BestDays : public ::testing::TestWithParam<DaysCase> {};

TEST_P(BestDays, IsTheMostThatTheCapLeaves) {
  const DaysCase& c = GetParam();
  EXPECT_DOUBLE_EQ(best_days(c.value, c.open, c.forced, c.cap), c.best);
}

const std::vector<unsigned char> week_open(7, 1);
const std::vector<unsigned char> none(7, 0);

INSTANTIATE_TEST_SUITE_P(
    Cases, BestDays,
    ::testing::Values(
        DaysCase{"once in three days: days 1, 4 and 7", std::vector<double>(7, 1.0), week_open, none, 1, 3},
        DaysCase{"twice in three days: five of seven", std::vector<double>(7, 1.0), week_open, none, 2, 5},
        DaysCase{"a cap of three never binds", std::vector<double>(7, 1.0), week_open, none, 3, 7},
        DaysCase{"two days hold no three-day window", {1.0, 1.0}, {1, 1}, {0, 0}, 1, 2},
        DaysCase{
            "the dear days, not the first ones", {1.0, 5.0, 1.0, 1.0, 5.0}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, 1, 10.0},
        DaysCase{"a closed day adds nothing", {4.0, 9.0, 4.0}, {1, 0, 1}, {0, 0, 0}, 2, 8.0},
        DaysCase{"forced days air whatever the cap says", {1.0, 1.0, 1.0, 1.0}, {0, 0, 1, 1}, {1, 1, 0, 0}, 1, 2.0}),
    [](const auto& info) { return case_name(info.param.what); });

// Two shows, every airing 100 EUR for 1 GRP, a week: spot B flies on the first day alone.
ChannelModel two_spot_channel(std::int64_t three_day_cap = 3) {
  TestChannel c = make_channel(monday, 7, 2, 2, 1000.0);
  c.brief.spots_info[1].spot_end_date = c.day(0);
  c.brief.max_same_show_in_3_days = three_day_cap;
  c.shows[1].cpp_target_coef = 1.5;
  return build_channel_model(c.tv, c.brief, c.shows);
}

class Bounds : public LoggedTest {};

TEST_F(Bounds, SellingReachTakesEachRuleOnItsOwn) {
  const diagnosis::SellingReach s = diagnosis::selling_reach(two_spot_channel().rules);
  EXPECT_DOUBLE_EQ(s.airings, 1400.0);  // 2 shows x 7 days
  EXPECT_EQ(s.spot_airings, (std::vector<double>{1400.0, 200.0}));
  EXPECT_DOUBLE_EQ(s.spot_caps, 1020.0 + 200.0);  // B's airings sell for less than its cap
  EXPECT_DOUBLE_EQ(s.week_caps, 1200.0);
  EXPECT_DOUBLE_EQ(s.cheapest_addition, 100.0);
  EXPECT_FALSE(s.nothing_fits());
  EXPECT_DOUBLE_EQ(s.most(), 1020.0);  // the window's upper side

  const diagnosis::SellingReach capped = diagnosis::selling_reach(two_spot_channel(1).rules);
  EXPECT_DOUBLE_EQ(capped.airings, 600.0);  // each show on days 1, 4 and 7
  EXPECT_DOUBLE_EQ(capped.most(), 600.0);
}

TEST_F(Bounds, MostGrpsAndBestAffinityOfTheRelaxations) {
  // Within 1,020 EUR at 100 EUR a GRP; three airings a show under a cap of one in three days.
  EXPECT_DOUBLE_EQ(diagnosis::most_grps(two_spot_channel().rules), 10.2);
  EXPECT_DOUBLE_EQ(diagnosis::most_grps(two_spot_channel(1).rules), 6.0);
  // 980 EUR need 9.8 airings: show 1 (affinity 1.5) on all 7 days, show 0 on 2.8.
  const std::optional<double> best = diagnosis::best_affinity(two_spot_channel().rules);
  ASSERT_TRUE(best);
  EXPECT_NEAR(*best, (7 * 1.5 + 2.8) / 9.8, 1e-9);
  const diagnosis::ShowAffinity show = diagnosis::best_show_affinity(two_spot_channel().rules);
  EXPECT_EQ(show.show, 1);
  EXPECT_DOUBLE_EQ(show.affinity, 1.5);
  // Six airings cannot sell for 980 EUR: no plan of the relaxation reaches the window.
  EXPECT_FALSE(diagnosis::best_affinity(two_spot_channel(1).rules));
}

TEST_F(Bounds, ChangedRulesLiftFamiliesDropPreselectionsAndScaleTheBudget) {
  TestChannel c = make_channel(monday, 7, 1, 1, 1000.0);
  c.tv_info().pause_start = at_hour(c.day(0), 0);
  c.tv_info().pause_end = at_hour(c.day(2), 0);
  c.shows[0].preselected_spots[4] = 0;
  c.shows[0].preselected_spots[5] = 0;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_FALSE(cm.rules.allowed({0, 1, 0}));

  diagnosis::RuleChange change;
  change.lifted = {{Rule::pause, -1}, {Rule::grp_target, -1}};
  change.dropped = {{0, 4, 0}};
  change.three_day_cap = 5;
  change.budget_factor = 2.0;
  const ChannelRules r = diagnosis::changed_rules(cm.rules, change);
  EXPECT_TRUE(r.allowed({0, 1, 0}));  // the pause's days open again
  EXPECT_EQ(r.preselections, (std::vector<Placement>{{0, 5, 0}}));
  EXPECT_EQ(r.three_day_cap, 5);
  EXPECT_DOUBLE_EQ(r.budget_floor, 1960.0);
  EXPECT_DOUBLE_EQ(r.budget_ceiling, 2040.0);
  EXPECT_DOUBLE_EQ(r.spot_caps[0], 2040.0);
  EXPECT_DOUBLE_EQ(r.week_caps.front().cap, 2400.0);
}

TEST_F(Bounds, TheElasticSearchStartsFromAPlanWithEachSlackAtWhatItNeeds) {
  // Four airings sell for 400 EUR against a window's lower side of 980 EUR.
  TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const diagnosis::ChannelFamilies cf = diagnosis::channel_families(cm);
  std::vector<double> plan(cm.model.variables.size(), 0.0);
  for (int j = 0; j < 4; ++j) plan[cm.placement(0, j, 0)] = 1.0;

  diagnosis::SolveSetup elastic = diagnosis::keep_all(cf.families.size());
  for (std::size_t f = 0; f < cf.families.size(); ++f) {
    elastic.treatment[f] = diagnosis::Treatment::elastic;
    elastic.slack_cost[f] = 1.0;
  }
  const diagnosis::DiagnosisModel dm = diagnosis::diagnosis_model(cm, cf, elastic, true, plan);
  ASSERT_EQ(dm.start.size(), dm.model.variables.size());
  EXPECT_TRUE(lp::meets_every_row(dm.model, dm.start));
  EXPECT_NEAR(lp::evaluate(dm.model.objective, dm.start), 580.0, 1e-9);  // the floor's slack alone

  // Kept, the lower side leaves the plan no start.
  EXPECT_TRUE(diagnosis::diagnosis_model(cm, cf, diagnosis::keep_all(cf.families.size()), true, plan).start.empty());
}

}  // namespace
}  // namespace spotplan
