// The time limit holds with CBC itself: a search that outlasts it is ended at its deadline,
// and the work limit stops a search the same way on any machine.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/channel_generator.h"
#include "lp/cbc_binding.h"
#include "lp/solver_status.h"
#include "placement/channel_model.h"
#include "support/status_printing.h"
#include "test_channel.h"
#include "tiny_model.h"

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
// node, deaf to its time limit; the search is ended at its deadline all the same, without a
// plan of CBC's. (Which plan then stands, the start plan's or none, standing_plan_test shows.)
TEST_F(TimeLimit, SearchThatOutlastsItIsEndedAtItsDeadline) {
  const bench::GeneratedChannel ch = sweep_channel("w400x4-d31");
  const ChannelModel cm = build_channel_model(ch.tv, ch.brief, ch.shows);
  const lp::SolverOutcome outcome = lp::solve_with_cbc(cm.model, {.seconds = 0.5, .grace = 0.25}, {});
  EXPECT_TRUE(outcome.call_worked) << outcome.failure;
  EXPECT_TRUE(outcome.cut_off);
  EXPECT_TRUE(outcome.values.empty());
  EXPECT_EQ(lp::outcome_status(outcome), lp::Status::not_solved);
}

// Tiny models, solved within their work limit: what CBC shows stands.
TEST_F(TimeLimit, TinyModelsSolvedInTimeAreNamedForWhatCbcShowed) {
  lp::LinearModel feasible = tiny_model();
  lp::LinearModel infeasible = feasible;
  lp::add_constraint(infeasible, infeasible.constraints[0].terms.front().var, lp::Sense::less_equal, -1.0);
  for (const auto& [model, status] :
       {std::pair{&feasible, lp::Status::optimal}, std::pair{&infeasible, lp::Status::infeasible}}) {
    SCOPED_TRACE(lp::status_name(status));
    const lp::SolverOutcome outcome = lp::solve_with_cbc(*model, pinned.search, lp::SolverOptions{});
    EXPECT_TRUE(outcome.call_worked) << outcome.failure;
    EXPECT_FALSE(outcome.cut_off);
    EXPECT_EQ(lp::checked_status(*model, outcome), status);
  }
}

// The work limit reaches CBC: with no node to branch on and nothing else to find a plan, a
// model whose relaxation is fractional ends on its node limit, without a plan, as it would on
// any machine; given nodes, CBC finds the plan.
TEST_F(TimeLimit, NodeLimitStopsTheSearch) {
  lp::LinearModel model = tiny_model();
  lp::add_constraint(model, model.constraints[0].terms.front().var, lp::Sense::less_equal, 0.5);  // x at most a half
  lp::SolverOptions alone;
  alone.search_arguments = {"-preprocess", "off", "-cuts", "off", "-heuristicsOnOff", "off"};
  lp::Limits none = pinned.search;
  none.nodes = 0;
  const lp::SolverOutcome stopped = lp::solve_with_cbc(model, none, alone);
  EXPECT_TRUE(stopped.call_worked) << stopped.failure;
  EXPECT_FALSE(stopped.cut_off);
  EXPECT_EQ(stopped.cbc_status, 1);
  EXPECT_EQ(stopped.cbc_secondary, 3);  // the node limit
  EXPECT_EQ(lp::outcome_status(stopped), lp::Status::not_solved);
}

}  // namespace
}  // namespace spotplan
