// Each fill of the start plan on a tiny channel built for it: the plan it makes keeps every
// rule that adding airings can break, reaches the fill's target, and shows what the fill
// aims at (the prime-time share, off prime time first, the affinity, the relaxation's or
// the affinity's order).
#include "placement/start_plan/fills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "placement/channel_model.h"
#include "lp/solver_status.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;
using start::PlanTotals;

const Date monday = ymd(2025, 3, 3);

// Four shows, two weeks, one spot, every airing selling for 100 and bringing 1 GRP and 1
// TRP: a budget of 1000 is ten airings. A three-day cap of two and a pause on days 12 and 13
// bind every fill.
TestChannel base_channel() {
  TestChannel c = make_channel(monday, 14, 4, 1, 1000.0);
  c.brief.max_same_show_in_3_days = 2;
  c.tv_info().pause_start = at_hour(c.day(12), 0);
  c.tv_info().pause_end = at_hour(c.day(13), 0);
  return c;
}

// Shows 2 and 3 in prime time, whose share of the GRPs the brief sets to a half.
TestChannel prime_time_channel() {
  TestChannel c = base_channel();
  c.brief.pt_share = 0.5;
  c.shows[2].pt = true;
  c.shows[3].pt = true;
  return c;
}

// Show 0 sells its GRPs at half price (two GRPs an airing) at affinity 0.5; the others
// have affinity 1.5; the target is 1.
TestChannel affinity_channel() {
  TestChannel c = base_channel();
  c.tv_info().target_aff = 1.0;
  c.shows[0].cpp_coef = 2.0;
  c.shows[0].k2_coef = 0.5;
  for (int i = 1; i < 4; ++i) c.shows[static_cast<std::size_t>(i)].cpp_target_coef = 1.5;
  return c;
}

// Affinities 0.8, 1.0, 1.2 and 1.1: show 2 is taken first, then show 3.
TestChannel affinity_order_channel() {
  TestChannel c = base_channel();
  const double trps[] = {0.8, 1.0, 1.2, 1.1};
  for (std::size_t i = 0; i < 4; ++i) c.shows[i].cpp_target_coef = trps[i];
  return c;
}

int airings_of(const PlanTotals& plan, int show) {
  int n = 0;
  for (int j = 0; j < plan.rules().day_cnt; ++j) n += plan.spot_at(show, j) != -1 ? 1 : 0;
  return n;
}

double prime_time_grps(const PlanTotals& plan) {
  double grps = 0.0;
  for (int i = 0; i < plan.rules().show_cnt; ++i) {
    if (plan.rules().show(i).prime_time) grps += airings_of(plan, i) * plan.rules().show(i).grps;
  }
  return grps;
}

// The relaxation's values of a plan that takes show 1 on the days given, nothing else.
std::vector<double> relaxed_show_1(const ChannelModel& cm, std::initializer_list<int> days) {
  std::vector<double> values(cm.model.variables.size(), 0.0);
  for (int j : days) values[cm.placement(1, j, 0)] = 1.0;
  return values;
}

using Aim = std::function<void(const PlanTotals&)>;

void keeps_the_prime_time_share(const PlanTotals& plan) {
  // Within one airing of the share.
  EXPECT_LE(std::fabs(prime_time_grps(plan) - 0.5 * plan.grps()), 1.0);
}
void off_prime_time_first(const PlanTotals& plan) { EXPECT_EQ(prime_time_grps(plan), 0.0); }
void minds_the_affinity(const PlanTotals& plan) {
  // At most one airing of show 0 short of the target.
  EXPECT_GE(plan.affinity_slack(), -1.0);
  EXPECT_GT(airings_of(plan, 0), 0);
}
void highest_affinity_first(const PlanTotals& plan) {
  // Show 2 as often as the three-day cap allows over the twelve days before the pause,
  // the rest on show 3.
  EXPECT_EQ(airings_of(plan, 2), 8);
  EXPECT_EQ(airings_of(plan, 3), 2);
}
void takes_the_relaxations_airings(const PlanTotals& plan) {
  for (int j : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(plan.spot_at(1, j), 0) << "day " << j;
}

struct FillCase {
  const char* fill;
  std::function<TestChannel()> channel;
  std::function<std::vector<double>(const ChannelModel&)> relaxed;
  Aim aim;
};

const std::vector<FillCase>& fill_cases() {
  const auto relaxed_airings = [](const ChannelModel& cm) { return relaxed_show_1(cm, {0, 1, 3, 4, 6, 7}); };
  // The relaxation favours show 0: off prime time, with cheap GRPs that miss the affinity.
  const auto relaxed_show_0 = [](const ChannelModel& cm) {
    std::vector<double> values(cm.model.variables.size(), 0.0);
    for (int j = 0; j < 12; ++j) values[cm.placement(0, j, 0)] = 1.0;
    return values;
  };
  static const std::vector<FillCase> cases = {
      {"relaxed-off-prime-first", base_channel, relaxed_airings, takes_the_relaxations_airings},
      {"relaxed-minding-affinity", affinity_channel, relaxed_show_0, minds_the_affinity},
      // Weighed by the objective, prime-time GRPs off the share cost 1000 each.
      {"relaxed-by-objective", prime_time_channel, relaxed_show_0, keeps_the_prime_time_share},
      {"relaxed-keeping-shares", prime_time_channel, relaxed_airings, keeps_the_prime_time_share},
      {"cheapest-keeping-shares", prime_time_channel, nullptr, keeps_the_prime_time_share},
      {"cheapest-minding-affinity", affinity_channel, nullptr, minds_the_affinity},
      {"cheapest-off-prime-first", prime_time_channel, nullptr, off_prime_time_first},
      {"affinity-keeping-prime-share", prime_time_channel, nullptr, keeps_the_prime_time_share},
      {"affinity-off-prime-first", affinity_order_channel, nullptr, highest_affinity_first},
      {"cheapest-by-objective", prime_time_channel, nullptr, keeps_the_prime_time_share},
      {"affinity-by-objective", affinity_channel, nullptr, minds_the_affinity},
      {"cost-by-objective", prime_time_channel, nullptr, keeps_the_prime_time_share},
  };
  return cases;
}

class Fills : public LoggedTest {};

TEST_F(Fills, EveryFillKeepsTheRulesReachesItsTargetAndShowsItsAim) {
  std::set<std::string> tested;
  for (const FillCase& fc : fill_cases()) {
    SCOPED_TRACE(fc.fill);
    const start::Fill* fill = start::find_fill(fc.fill);
    ASSERT_NE(fill, nullptr);
    tested.insert(fill->name);
    const TestChannel c = fc.channel();
    const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
    ASSERT_EQ(fill->needs_relaxation, fc.relaxed != nullptr);
    const start::PlacementOrders orders =
        start::placement_orders(cm.rules, fc.relaxed ? fc.relaxed(cm) : std::vector<double>{});
    PlanTotals plan(cm);
    fill->fill(plan, orders);

    // Every rule but the floors, which the fills leave to the repair.
    for (const RowRule& row : cm.row_rules) {
      if (row.rule == Rule::budget_floor || row.rule == Rule::affinity) continue;
      EXPECT_TRUE(plan.keeps(row.rule)) << "rule " << static_cast<int>(row.rule);
    }
    const std::vector<double> values = plan.values();
    for (std::size_t r = 0; r < cm.model.constraints.size(); ++r) {
      const Rule rule = cm.row_rules[r].rule;
      if (rule == Rule::budget_floor || rule == Rule::affinity) continue;
      const lp::Constraint& row = cm.model.constraints[r];
      const double lhs = lp::activity(row, values);
      const bool met = row.sense == lp::Sense::less_equal      ? lhs <= row.rhs + 1e-6
                       : row.sense == lp::Sense::greater_equal ? lhs >= row.rhs - 1e-6
                                                               : std::fabs(lhs - row.rhs) <= 1e-6;
      EXPECT_TRUE(met) << "row " << r;
    }
    // Ten airings: 99 % of the budget, inside the window.
    EXPECT_EQ(plan.selling(), 1000.0);
    fc.aim(plan);
  }
  EXPECT_EQ(tested.size(), start::fills().size());
}

}  // namespace
}  // namespace spotplan
