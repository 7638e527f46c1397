// The start plan handed to CBC: it meets every row of the model, sets the deviation,
// count and maximum variables to what the placements make them, and is offered only when
// it is a plan; CBC takes it as its first plan.
#include "placement/start_plan/start_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "lp/cbc_binding.h"
#include "lp/relaxation.h"
#include "lp/solver_status.h"
#include "placement/channel_model.h"
#include "placement/channel_search.h"
#include "support/status_printing.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

const Date monday = ymd(2025, 3, 3);  // ISO week 10

class StartPlan : public LoggedTest {
 protected:
  ChannelModel build(const TestChannel& c) { return build_channel_model(c.tv, c.brief, c.shows); }
};

double value_of(const ChannelModel& cm, const std::vector<double>& values, int i, int j, int k) {
  return values[cm.placement(i, j, k)];
}

// The auxiliary variables hold exactly what the placements give, not merely a bound.
void expect_consistent_auxiliaries(const TestChannel& c, const ChannelModel& cm, const std::vector<double>& v) {
  std::vector<double> daily(static_cast<std::size_t>(cm.day_cnt), 0.0);
  double all_grps = 0.0;
  double pt_grps = 0.0;
  double most = 0.0;
  for (int i = 0; i < cm.show_cnt; ++i) {
    const ShowInfo& show = c.shows[static_cast<std::size_t>(i)];
    double show_grps = 0.0;
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) {
        daily[static_cast<std::size_t>(j)] += value_of(cm, v, i, j, k);
        show_grps += value_of(cm, v, i, j, k) * show.cpp_coef;
      }
    }
    all_grps += show_grps;
    if (show.pt.value_or(false)) pt_grps += show_grps;
    most = std::max(most, show_grps);
  }
  for (const auto& [j, var] : cm.daily_consistency) {
    EXPECT_EQ(v[static_cast<std::size_t>(var)], daily[static_cast<std::size_t>(j)]) << "dc_" << j;
  }
  for (const auto& [j, var] : cm.daily_consistency_abs_diff) {
    EXPECT_EQ(v[static_cast<std::size_t>(var)],
              std::fabs(daily[static_cast<std::size_t>(j)] - daily[static_cast<std::size_t>(j + 1)]))
        << "dc_abs_diff_" << j;
  }
  EXPECT_NEAR(v[static_cast<std::size_t>(cm.pt_grps_diff)], std::fabs(pt_grps - c.brief.pt_share.value * all_grps),
              1e-6);
  EXPECT_NEAR(v[static_cast<std::size_t>(cm.max_grps_per_show)], most, 1e-6);
}

struct FeasibleCase {
  const char* name;
  std::function<TestChannel()> channel;
  // Extra checks on the plan, beyond the rows of the model.
  std::function<void(const TestChannel&, const ChannelModel&, const std::vector<double>&)> check;
};

const std::vector<FeasibleCase>& feasible_cases() {
  static const std::vector<FeasibleCase> cases = {
      {"plain", [] { return make_channel(monday, 7, 3, 2, 1000.0); }, nullptr},
      {"preselections and a tight week cap",
       [] {
         // Week 10 may sell 200 (two airings): exactly the two preselected ones.
         TestChannel c = make_channel(monday, 14, 2, 2, 1000.0);
         c.brief.week_budgets_share.clear();
         c.brief.week_budgets_share[10] = 1.0 / 6.0;
         c.brief.week_budgets_share[11] = 1.0;
         c.shows[0].preselected_spots[0] = 1;
         c.shows[1].preselected_spots[2] = 0;
         return c;
       },
       [](const TestChannel&, const ChannelModel& cm, const std::vector<double>& v) {
         EXPECT_EQ(value_of(cm, v, 0, 0, 1), 1.0);
         EXPECT_EQ(value_of(cm, v, 1, 2, 0), 1.0);
         double first_week = 0.0;
         for (int i = 0; i < cm.show_cnt; ++i) {
           for (int j = 0; j < 7; ++j) {
             for (int k = 0; k < cm.spot_cnt; ++k) first_week += value_of(cm, v, i, j, k);
           }
         }
         EXPECT_EQ(first_week, 2.0);
       }},
      {"weekdays, flight dates, pause and a three-day cap of one",
       [] {
         TestChannel c = make_channel(monday, 14, 4, 2, 1000.0);
         c.brief.max_same_show_in_3_days = 1;
         c.shows[0].allowed_days = {6, 7};
         c.shows[1].allowed_dates[3] = false;
         c.brief.spots_info[1].spot_start_date = c.day(5);
         c.tv_info().pause_start = at_hour(c.day(8), 20);
         c.tv_info().pause_end = at_hour(c.day(9), 2);
         return c;
       },
       nullptr},
      {"airings packed around a three-day cap of one, which the fills miss",
       [] {
         // A (30 s, 100 euros) flies from day 1, B (10 s, 33.33) all week. Each show can
         // carry three airings only on days 0, 3 and 6, and only B on day 0: the budget
         // floor needs B, A, A there on both shows. Cheapest GRPs first, a fill puts B
         // everywhere.
         TestChannel c = make_channel(monday, 7, 2, 2, 1400.0 / 3.0);
         c.brief.max_same_show_in_3_days = 1;
         c.tv_info().tvc_scaling = 1.0;
         c.brief.spots_info[1].duration = Number::whole(10);
         c.brief.spots_info[0].spot_start_date = c.day(1);
         return c;
       },
       [](const TestChannel&, const ChannelModel& cm, const std::vector<double>& v) {
         for (int i = 0; i < 2; ++i) {
           EXPECT_EQ(value_of(cm, v, i, 0, 1), 1.0);
           EXPECT_EQ(value_of(cm, v, i, 3, 0), 1.0);
           EXPECT_EQ(value_of(cm, v, i, 6, 0), 1.0);
         }
       }},
      {"affinity and GRP targets that the cheapest GRPs miss",
       [] {
         // Show 0 sells its GRPs at half price but has affinity 0.5; show 1 has 1.5.
         // Ten airings of 100 each; affinity 1 allows at most three of show 0, the GRP
         // target needs at least three.
         TestChannel c = make_channel(monday, 14, 2, 1, 1000.0);
         c.shows[0].cpp_coef = 2.0;
         c.shows[0].cpp_target_coef = 1.0;
         c.shows[0].k2_coef = 0.5;
         c.shows[1].cpp_target_coef = 1.5;
         c.tv_info().target_aff = 1.0;
         c.tv_info().target_grp = 13.5;
         c.brief.pt_share = 0.4;
         c.shows[1].pt = true;
         return c;
       },
       [](const TestChannel&, const ChannelModel& cm, const std::vector<double>& v) {
         double show0 = 0.0;
         for (int j = 0; j < cm.day_cnt; ++j) show0 += value_of(cm, v, 0, j, 0);
         EXPECT_EQ(show0, 3.0);
       }},
  };
  return cases;
}

// With and without the relaxation as a guide.
TEST_F(StartPlan, MeetsEveryRowWithMatchingAuxiliaries) {
  for (const FeasibleCase& fc : feasible_cases()) {
    SCOPED_TRACE(fc.name);
    const TestChannel c = fc.channel();
    const ChannelModel cm = build(c);
    const lp::RelaxationOutcome relaxed = lp::solve_relaxation(cm.model, pinned.relaxation_seconds);
    ASSERT_TRUE(relaxed.optimal);
    for (const std::vector<double>& guide : {std::vector<double>{}, relaxed.values}) {
      SCOPED_TRACE(guide.empty() ? "unguided" : "guided");
      const std::vector<double> values = start_plan(cm, guide);
      ASSERT_EQ(values.size(), cm.model.variables.size());
      EXPECT_TRUE(lp::meets_every_row(cm.model, values));
      expect_consistent_auxiliaries(c, cm, values);
      if (fc.check) fc.check(c, cm, values);
    }
  }
}

TEST_F(StartPlan, OffersNothingOnAChannelWithoutAPlan) {
  const std::vector<std::pair<const char*, std::function<TestChannel()>>> cases = {
      {"preselection on a date the plan forbids",
       [] {
         TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
         c.shows[0].allowed_dates[2] = false;
         c.shows[0].preselected_spots[2] = 0;
         return c;
       }},
      {"budget beyond what the shows can carry", [] { return make_channel(monday, 3, 1, 1, 10000.0); }},
      {"affinity target above every show", [] {
         TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
         c.tv_info().target_aff = 1.2;
         return c;
       }}};
  for (const auto& [name, channel] : cases) {
    SCOPED_TRACE(name);
    const TestChannel c = channel();
    const ChannelModel cm = build(c);
    EXPECT_TRUE(start_plan(cm).empty());
  }
}

// A channel of `spot_cnt` spots on which our start plan is a plan and CBC, with its cuts,
// heuristics and branching switched off, finds none of its own. (With a three-day cap of
// one, those rows overlap the rows of one spot per show and day, and CBC's preprocessing
// adds no slack columns.)
TestChannel spots_channel(int spot_cnt) {
  TestChannel c = make_channel(monday, 7, 6, spot_cnt, 1500.0);
  c.brief.max_same_show_in_3_days = 2;
  for (int k = 0; k < spot_cnt; ++k) c.brief.spots_info[static_cast<std::size_t>(k)].share = 1.0 / spot_cnt + 0.05;
  for (int i = 0; i < 6; ++i) c.shows[static_cast<std::size_t>(i)].cpp_coef = 1.0 + 0.1 * i;
  return c;
}

const std::vector<std::string> only_the_start = {"-cuts", "off", "-heuristicsOnOff", "off"};
const lp::Limits no_branching{.seconds = pinned.search.seconds, .grace = pinned.search.grace, .nodes = 0};

// CBC's preprocessing gives every "one spot per show and day" row of five or more spots a
// slack column; our start plan must reach the search through it (lp/start_hand_over_test
// shows how the binding hands it over). With cuts, heuristics and branching switched off,
// the only plan CBC can report is the one it was offered.
TEST_F(StartPlan, CbcTakesItThroughItsPreprocessingAtEverySpotCount) {
  for (const int spot_cnt : {1, 2, 4, 5, 6, 8}) {
    SCOPED_TRACE(spot_cnt);
    const TestChannel c = spots_channel(spot_cnt);
    const ChannelModel cm = build(c);
    lp::SolverOptions options;
    options.search_arguments = only_the_start;
    const lp::SolverOutcome without = lp::solve_with_cbc(cm.model, no_branching, options);
    EXPECT_TRUE(without.call_worked) << without.failure;
    EXPECT_TRUE(without.values.empty());

    options.start_values = start_plan(cm);
    ASSERT_FALSE(options.start_values.empty());
    const lp::SolverOutcome with = lp::solve_with_cbc(cm.model, no_branching, options);
    EXPECT_TRUE(with.call_worked) << with.failure;
    ASSERT_EQ(with.values.size(), cm.model.variables.size());
    EXPECT_NEAR(with.objective, lp::evaluate(cm.model.objective, options.start_values), 1e-4);
    EXPECT_TRUE(lp::meets_every_row(cm.model, with.values));
  }
}

// The same channel always gets the same plan: the local search is seeded and bounded by
// work, not by a clock.
TEST_F(StartPlan, SamePlanOnEveryRun) {
  for (const FeasibleCase& fc : feasible_cases()) {
    SCOPED_TRACE(fc.name);
    const TestChannel c = fc.channel();
    const ChannelModel cm = build(c);
    EXPECT_EQ(start_plan(cm), start_plan(cm));
  }
}

// On small channels the exchange search reaches the cheapest plan, or nearly: within 1 %
// of what CBC proves optimal with no gap allowed (the last case takes CBC too long).
TEST_F(StartPlan, CloseToTheOptimumOnSmallChannels) {
  for (std::size_t n = 0; n + 1 < feasible_cases().size(); ++n) {
    const FeasibleCase& fc = feasible_cases()[n];
    SCOPED_TRACE(fc.name);
    const TestChannel c = fc.channel();
    const ChannelModel cm = build(c);
    lp::SolverOptions options;
    options.ratio_gap = 0.0;
    const lp::SolverOutcome best = lp::solve_with_cbc(cm.model, pinned.search, options);
    ASSERT_EQ(lp::outcome_status(best), lp::Status::optimal);
    const std::vector<double> start = start_plan(cm);
    ASSERT_FALSE(start.empty());
    const double objective = lp::evaluate(cm.model.objective, start);
    EXPECT_LE(objective, best.objective + 0.01 * std::fabs(best.objective) + 1e-6);
    // The relaxation's bound lies at or below the optimum.
    const PreparedStart offered = prepare_start(cm, pinned.relaxation_seconds);
    ASSERT_TRUE(offered.bounded);
    EXPECT_LE(offered.bound, best.objective + 1e-6);
  }
}

// The start is offered only when it lies within the margin above the relaxation's bound.
TEST_F(StartPlan, OfferedOnlyCloseToTheBound) {
  for (const FeasibleCase& fc : feasible_cases()) {
    SCOPED_TRACE(fc.name);
    const TestChannel c = fc.channel();
    const ChannelModel cm = build(c);
    const PreparedStart usual = prepare_start(cm, pinned.relaxation_seconds);
    ASSERT_TRUE(usual.built);
    ASSERT_TRUE(usual.bounded);
    EXPECT_GE(usual.plan_objective, usual.bound - 1e-6);
    const bool close = usual.plan_objective - usual.bound <= start_offer_margin * std::fabs(usual.bound);
    EXPECT_EQ(usual.offered, close);
    // Offered or not, the plan is kept for when CBC's search ends without a cheaper one.
    EXPECT_FALSE(usual.values.empty());

    const PreparedStart any = prepare_start(cm, pinned.relaxation_seconds, 1e9);
    ASSERT_TRUE(any.offered);
    EXPECT_EQ(any.values, start_plan(cm, lp::solve_relaxation(cm.model, pinned.relaxation_seconds).values));
    EXPECT_NEAR(lp::evaluate(cm.model.objective, any.values), any.plan_objective, 1e-9);

    // A plan strictly below the bound cannot exist, so a negative margin offers nothing.
    const PreparedStart none = prepare_start(cm, pinned.relaxation_seconds, -1e-3);
    EXPECT_TRUE(none.built);
    EXPECT_FALSE(none.offered);
    EXPECT_EQ(none.values, any.values);
  }
}

TEST_F(StartPlan, NothingOfferedWithoutARelaxation) {
  TestChannel c = make_channel(monday, 3, 1, 1, 10000.0);  // the shows cannot carry the budget
  const ChannelModel cm = build(c);
  const PreparedStart start = prepare_start(cm, pinned.relaxation_seconds, 1e9);
  EXPECT_FALSE(start.bounded);
  EXPECT_FALSE(start.built);
  EXPECT_FALSE(start.offered);
  EXPECT_TRUE(start.values.empty());
}

}  // namespace
}  // namespace spotplan
