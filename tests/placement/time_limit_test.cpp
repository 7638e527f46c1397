// The time limit holds with CBC itself: a channel whose search outlasts it is ended, keeping
// the best plan known, and the outcome is named for what the search showed.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/channel_generator.h"
#include "placement/cbc_binding.h"
#include "placement/channel_model.h"
#include "placement/solver_status.h"
#include "placement/start_plan.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

bench::GeneratedChannel sweep_channel(const std::string& shape_name) {
  const std::vector<bench::ChannelShape> shapes = bench::sweep_shapes();
  const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.name == shape_name; });
  return bench::generate_channel(*shape, 1);
}

class TimeLimit : public LoggedTest {};

// CBC spends seconds preprocessing a channel of 400 shows x 31 days x 4 spots before its first
// node, deaf to its time limit; the search is ended soon after the limit all the same. The
// start plan is kept then, whether CBC was offered it or not; without one nothing is.
TEST_F(TimeLimit, SearchThatOutlastsItIsEndedWithTheBestPlanKnown) {
  const bench::GeneratedChannel ch = sweep_channel("w400x4-d31");
  const ChannelModel cm = build_channel_model(ch.tv, ch.brief, ch.shows);
  const std::vector<double> start = start_plan(cm, ch.tv, ch.brief, ch.shows);
  ASSERT_TRUE(lp::meets_every_row(cm.model, start));
  struct Case {
    const char* what;
    bool with_start;
    bool offered;
    const char* status;
  };
  for (const Case& c : {Case{"start plan offered", true, true, "Integer Feasible"},
                        Case{"start plan kept, not offered", true, false, "Integer Feasible"},
                        Case{"no start plan", false, false, "Not Solved"}}) {
    SCOPED_TRACE(c.what);
    lp::SolverOptions options;
    options.seconds = 0.5;
    if (c.with_start) options.start_values = start;
    options.offer_start = c.offered;
    const lp::SolverOutcome outcome = lp::solve_with_cbc(cm.model, options);
    EXPECT_TRUE(outcome.call_worked) << outcome.failure;
    EXPECT_TRUE(outcome.cut_off);
    EXPECT_EQ(lp::search_end(outcome), lp::SearchEnd::time_limit);
    EXPECT_EQ(lp::checked_status_name(cm.model, outcome), c.status);
    EXPECT_EQ(outcome.values, c.with_start ? start : std::vector<double>{});
  }
}

// Tiny models, solved in time: what CBC shows stands.
TEST_F(TimeLimit, TinyModelsSolvedInTimeAreNamedForWhatCbcShowed) {
  lp::LinearModel feasible;
  const lp::VarId x = lp::add_binary(feasible, "x");
  const lp::VarId y = lp::add_binary(feasible, "y");
  lp::LinearExpr both;
  both.add(x, 1.0);
  both.add(y, 1.0);
  lp::add_constraint(feasible, both, lp::Sense::greater_equal, 1.0);
  lp::LinearExpr cost;
  cost.add(x, 2.0);
  cost.add(y, 3.0);
  lp::set_objective(feasible, "cost", cost);
  lp::LinearModel infeasible = feasible;
  lp::add_constraint(infeasible, both, lp::Sense::less_equal, 0.5);
  for (const auto& [model, end, status] : {std::tuple{&feasible, lp::SearchEnd::optimal, "Optimal"},
                                           std::tuple{&infeasible, lp::SearchEnd::infeasible, "Infeasible"}}) {
    SCOPED_TRACE(status);
    const lp::SolverOutcome outcome = lp::solve_with_cbc(*model, lp::SolverOptions{});
    EXPECT_TRUE(outcome.call_worked) << outcome.failure;
    EXPECT_FALSE(outcome.cut_off);
    EXPECT_EQ(lp::search_end(outcome), end);
    EXPECT_EQ(lp::checked_status_name(*model, outcome), status);
  }
}

}  // namespace
}  // namespace spotplan
