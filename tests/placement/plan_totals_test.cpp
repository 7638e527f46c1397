// The start plan's running totals against the model itself: on plans drawn at random, some
// breaking the rules, the totals must tell what the rows tell, and the objective they keep
// must be the model's.
#include "placement/start_plan/plan_totals.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "placement/channel_model.h"
#include "lp/solver_status.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;
using start::PlanTotals;

class PlanTotalsTest : public LoggedTest {};

// Every rule of the model has rows here, and a plan of a few airings can break each: two
// weeks, a spot flying from day 3, a pause, closed dates and weekdays, a preselection, spot
// and week caps, targets, a three-day cap of one, prime-time and off-prime shows.
TestChannel every_rule() {
  TestChannel c = make_channel(ymd(2025, 3, 3), 10, 4, 2, 600.0);  // ISO weeks 10 and 11
  c.brief.spots_info[0].share = 0.5;
  c.brief.spots_info[1].share = 0.5;
  c.brief.spots_info[1].spot_start_date = c.day(3);
  c.brief.week_budgets_share[10] = 0.6;
  c.brief.week_budgets_share[11] = 0.4;
  c.brief.max_same_show_in_3_days = 1;
  c.brief.pt_share = 0.3;
  c.tv_info().pause_start = at_hour(c.day(5), 8);
  c.tv_info().pause_end = at_hour(c.day(5), 20);
  c.tv_info().target_aff = 1.0;
  c.tv_info().target_grp = 5.0;
  c.shows[0].allowed_days = {1, 2, 3, 4, 5};
  c.shows[1].allowed_dates[2] = false;
  c.shows[2].pt = true;
  c.shows[2].cpp_coef = 2.0;
  c.shows[2].cpp_target_coef = 1.5;
  c.shows[3].cpp_target_coef = 1.25;
  c.shows[3].preselected_spots[7] = 1;
  return c;
}

// The rules whose rows the values break, and those that the totals say the plan breaks.
std::set<Rule> broken_rows(const ChannelModel& cm, const std::vector<double>& values) {
  std::set<Rule> broken;
  for (std::size_t r = 0; r < cm.model.constraints.size(); ++r) {
    lp::LinearModel one_row;
    one_row.variables = cm.model.variables;
    one_row.constraints = {cm.model.constraints[r]};
    if (!lp::meets_every_row(one_row, values)) broken.insert(cm.row_rules[r].rule);
  }
  return broken;
}

std::set<Rule> broken_rules(const ChannelModel& cm, const PlanTotals& plan) {
  std::set<Rule> broken;
  for (const RowRule& row : cm.row_rules) {
    if (!plan.keeps(row.rule)) broken.insert(row.rule);
  }
  return broken;
}

// Random plans: airings added anywhere, allowed or not, and some taken out again.
TEST_F(PlanTotalsTest, TellEveryBrokenRuleAsTheRowsDo) {
  const TestChannel c = every_rule();
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  std::mt19937 random(7);
  std::set<Rule> seen_broken;
  for (int draw = 0; draw < 300; ++draw) {
    PlanTotals plan(cm);
    const int airings = 1 + static_cast<int>(random() % 12);
    for (int n = 0; n < airings; ++n) {
      const Placement p{static_cast<int>(random() % 4), static_cast<int>(random() % 10),
                        static_cast<int>(random() % 2)};
      if (plan.spot_at(p.show, p.day) == -1) plan.add(p);
      if (random() % 4 == 0) plan.remove(p.show, p.day);
    }
    const std::vector<double> values = plan.values();
    const std::set<Rule> rows = broken_rows(cm, values);
    EXPECT_EQ(broken_rules(cm, plan), rows) << "draw " << draw;
    EXPECT_EQ(plan.keeps_every_rule(), rows.empty()) << "draw " << draw;
    seen_broken.insert(rows.begin(), rows.end());
  }
  // The draws broke every rule that a plan can break.
  for (const Rule rule :
       {Rule::show_dates_and_weekdays, Rule::flight_dates, Rule::pause, Rule::preselections, Rule::budget_floor,
        Rule::budget_ceiling, Rule::spot_cap, Rule::week_cap, Rule::affinity, Rule::grp_target, Rule::three_day_cap}) {
    EXPECT_TRUE(seen_broken.contains(rule)) << static_cast<int>(rule);
  }
}

// What can_add allows keeps every rule but the floors, and the objective and its change
// are the model's own, through additions and removals.
TEST_F(PlanTotalsTest, KeepTheModelsObjectiveAndAddOnlyWhatTheRulesAllow) {
  const TestChannel c = every_rule();
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  std::mt19937 random(11);
  PlanTotals plan(cm);
  for (int step = 0; step < 400; ++step) {
    const Placement p{static_cast<int>(random() % 4), static_cast<int>(random() % 10), static_cast<int>(random() % 2)};
    if (plan.spot_at(p.show, p.day) != -1) {
      plan.remove(p.show, p.day);
    } else if (plan.can_add(p)) {
      const double before = plan.objective();
      const double change = plan.objective_change(p);
      plan.add(p);
      EXPECT_NEAR(plan.objective() - before, change, 1e-6);
    } else {
      continue;
    }
    const std::vector<double> values = plan.values();
    // The values set the deviation and the maximum a hair above the exact value.
    EXPECT_NEAR(plan.objective(), lp::evaluate(cm.model.objective, values), 1e-5);
    for (const Rule rule : broken_rows(cm, values)) {
      EXPECT_TRUE(rule == Rule::budget_floor || rule == Rule::affinity || rule == Rule::grp_target ||
                  rule == Rule::preselections)
          << "step " << step << ": rule " << static_cast<int>(rule);
    }
  }
}

}  // namespace
}  // namespace spotplan
