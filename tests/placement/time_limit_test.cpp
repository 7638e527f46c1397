// The time limit holds with CBC itself: a channel whose search outlasts it is ended, keeping
// the best plan known, and the outcome is named for what the search showed.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/channel_generator.h"
#include "lp/cbc_binding.h"
#include "placement/channel_model.h"
#include "lp/solver_status.h"
#include "placement/start_plan/start_plan.h"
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
  const std::vector<double> start = start_plan(cm);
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

// x + y >= 1, both 0/1, at the cost 2 x + 3 y.
lp::LinearModel tiny_model() {
  lp::LinearModel model;
  const lp::VarId x = lp::add_binary(model, "x");
  const lp::VarId y = lp::add_binary(model, "y");
  lp::LinearExpr both;
  both.add(x, 1.0);
  both.add(y, 1.0);
  lp::add_constraint(model, both, lp::Sense::greater_equal, 1.0);
  lp::LinearExpr cost;
  cost.add(x, 2.0);
  cost.add(y, 3.0);
  lp::set_objective(model, "cost", cost);
  return model;
}

// Tiny models, solved in time: what CBC shows stands.
TEST_F(TimeLimit, TinyModelsSolvedInTimeAreNamedForWhatCbcShowed) {
  lp::LinearModel feasible = tiny_model();
  lp::LinearModel infeasible = feasible;
  lp::add_constraint(infeasible, infeasible.constraints[0].terms.front().var, lp::Sense::less_equal, -1.0);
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

// A search stopped on time keeps the best plan known: CBC's, or the start plan when CBC has
// none or a dearer one; so does a search ended within the gap that was not offered the
// start plan. Only a plan reported by a search ended at its deadline is checked
// here; a plan of CBC's own outcome that breaks a row stays for the status to judge.
TEST_F(TimeLimit, SearchStoppedOnTimeKeepsTheBestPlanKnown) {
  const lp::LinearModel model = tiny_model();
  const std::vector<double> start = {0.0, 1.0};
  const std::vector<double> cbcs = {1.0, 0.0};
  const std::vector<double> broken = {0.0, 0.0};
  const std::vector<double> dearer = {1.0, 1.0};
  struct Case {
    const char* what;
    int status;
    bool cut_off;
    std::vector<double> reported;
    std::vector<double> start;
    std::vector<double> kept;
    bool offered = true;  // the start plan was CBC's first plan
  };
  const std::vector<Case> cases = {
      {"stopped without a plan", 1, false, {}, start, start},
      {"stopped with CBC's plan", 1, false, cbcs, start, cbcs},
      {"stopped with a plan dearer than the start plan", 1, false, dearer, start, start},
      {"stopped with a plan that breaks a row", 1, false, broken, start, broken},
      {"stopped, the start plan breaks a row", 1, false, {}, broken, {}},
      {"cut off without a plan", -1, true, {}, start, start},
      {"cut off with a reported plan", -1, true, cbcs, start, cbcs},
      {"cut off with a reported plan that breaks a row", -1, true, broken, start, start},
      {"cut off without any plan", -1, true, broken, {}, {}},
      {"finished without a plan", 0, false, {}, start, {}},
      {"finished on a plan dearer than a start plan not offered", 0, false, dearer, start, start, false},
      {"finished on a plan cheaper than a start plan not offered", 0, false, cbcs, start, cbcs, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lp::SolverOutcome outcome;
    outcome.call_worked = true;
    outcome.cbc_status = c.status;
    outcome.cbc_secondary = c.status == 1 ? 4 : c.status == 0 ? 1 : -1;
    outcome.cut_off = c.cut_off;
    outcome.out_of_time = c.status != 0;
    outcome.values = c.reported;
    outcome.objective = c.reported.empty() ? 0.0 : lp::evaluate(model.objective, c.reported);
    lp::SolverOptions options;
    options.start_values = c.start;
    options.offer_start = c.offered;
    lp::keep_best_known_plan(model, options, outcome);
    EXPECT_EQ(outcome.values, c.kept);
  }
}

}  // namespace
}  // namespace spotplan
