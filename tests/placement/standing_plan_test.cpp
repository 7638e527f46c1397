// Which plan a channel's search leaves standing: CBC's, our start plan or none, with the
// status that goes with it, for every way the calls of CBC can end.
#include "placement/standing_plan.h"

#include <gtest/gtest.h>

#include "lp/solver_status.h"
#include "support/status_printing.h"
#include "tiny_model.h"

namespace spotplan {
namespace {

using lp::Status;
using testing::tiny_model;
using Values = std::vector<double>;

const Values start = {0.0, 1.0};   // costs 3
const Values cbcs = {1.0, 0.0};    // costs 2
const Values dearer = {1.0, 1.0};  // costs 5
const Values broken = {0.0, 0.0};  // breaks the row

enum class End { stopped, cut_off, finished, failed, gave_up };

lp::SolverOutcome outcome(End end, Values values, double bound = 1.0) {
  lp::SolverOutcome o;
  o.call_worked = end != End::failed;
  o.failure = end == End::failed ? "boom" : "";
  o.cbc_status = end == End::stopped ? 1 : end == End::finished ? 0 : end == End::gave_up ? 2 : -1;
  o.cbc_secondary = end == End::stopped ? 4 : end == End::finished ? (values.empty() ? 1 : 0) : -1;
  o.out_of_time = end == End::stopped || end == End::cut_off;
  o.cut_off = end == End::cut_off;
  o.objective = values.empty() ? 0.0 : lp::evaluate(tiny_model().objective, values);
  o.best_bound = bound;
  o.values = std::move(values);
  return o;
}

struct Case {
  const char* what;
  SearchCalls calls;
  Values start;
  bool offered;
  Values stands;
  Status status;
  std::string failure = "";
  double bound = 1.0;
};

TEST(StandingPlan, FollowsTheRulesForEveryWayTheCallsEnd) {
  const lp::LinearModel model = tiny_model();
  const std::vector<Case> cases = {
      // A search stopped on its limit keeps the cheapest plan known that meets every row.
      {"stopped without a plan", {outcome(End::stopped, {})}, start, true, start, Status::integer_feasible},
      {"stopped with CBC's plan", {outcome(End::stopped, cbcs)}, start, true, cbcs, Status::integer_feasible},
      {"stopped with a plan dearer than the start plan",
       {outcome(End::stopped, dearer)},
       start,
       true,
       start,
       Status::integer_feasible},
      {"stopped with a plan not offered the start plan",
       {outcome(End::stopped, {})},
       start,
       false,
       start,
       Status::integer_feasible},
      {"stopped with a plan of CBC's own that breaks a row",
       {outcome(End::stopped, broken)},
       start,
       true,
       {},
       Status::undefined,
       "CBC's plan breaks a rule: row 1 of the model is not met"},
      {"stopped, no start plan and none of CBC's", {outcome(End::stopped, {})}, {}, false, {}, Status::not_solved},
      {"stopped, the start plan breaks a row", {outcome(End::stopped, {})}, broken, true, {}, Status::not_solved},
      // A search ended at its deadline: a reported plan that breaks a row is dropped.
      {"cut off without a plan", {outcome(End::cut_off, {})}, start, true, start, Status::integer_feasible},
      {"cut off with a reported plan", {outcome(End::cut_off, cbcs)}, start, true, cbcs, Status::integer_feasible},
      {"cut off with a reported plan that breaks a row",
       {outcome(End::cut_off, broken)},
       start,
       true,
       start,
       Status::integer_feasible},
      {"cut off without any plan", {outcome(End::cut_off, broken)}, {}, false, {}, Status::not_solved},
      // A search that ended in time: CBC's claims stand, but a plan it was not offered may
      // be cheaper than the one it stopped on.
      {"finished without a plan", {outcome(End::finished, {})}, start, true, {}, Status::infeasible},
      {"finished on a plan dearer than the start plan offered",
       {outcome(End::finished, dearer)},
       start,
       true,
       dearer,
       Status::optimal},
      {"finished on a plan dearer than a start plan not offered",
       {outcome(End::finished, dearer)},
       start,
       false,
       start,
       Status::optimal},
      {"finished on a plan cheaper than a start plan not offered",
       {outcome(End::finished, cbcs)},
       start,
       false,
       cbcs,
       Status::optimal},
      // A call that failed leaves no plan; one in which CBC gave up leaves its plan, but
      // not as a success.
      {"the call failed", {outcome(End::failed, {})}, start, true, {}, Status::undefined, "boom"},
      {"CBC gave up",
       {outcome(End::gave_up, cbcs)},
       start,
       true,
       cbcs,
       Status::undefined,
       "CBC gave up the search (status 2, secondary status -1)"},
      // A retry replaces the first call.
      {"a retry that succeeds",
       {outcome(End::failed, {}), outcome(End::finished, cbcs)},
       start,
       true,
       cbcs,
       Status::optimal},
      {"a retry that stops on time",
       {outcome(End::failed, {}), outcome(End::stopped, {})},
       start,
       true,
       start,
       Status::integer_feasible},
      {"a retry that fails too",
       {outcome(End::failed, {}), outcome(End::gave_up, {})},
       start,
       true,
       {},
       Status::undefined,
       "CBC gave up the search (status 2, secondary status -1)"},
      // A second look replaces the first call's plan only with a cheaper one; the first
      // call's status stands, with the better bound.
      {"a second look that finds a cheaper plan",
       {outcome(End::finished, start, 1.0), {}, outcome(End::stopped, cbcs, 1.5)},
       start,
       true,
       cbcs,
       Status::optimal,
       "",
       1.5},
      {"a second look that finds a dearer plan",
       {outcome(End::finished, start), {}, outcome(End::finished, dearer)},
       start,
       true,
       start,
       Status::optimal},
      {"a second look that fails",
       {outcome(End::finished, start), {}, outcome(End::failed, {})},
       start,
       true,
       start,
       Status::optimal},
      {"a second look that finds nothing but the start plan",
       {outcome(End::finished, start), {}, outcome(End::cut_off, {})},
       start,
       true,
       start,
       Status::optimal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StandingPlan plan = standing_plan(model, c.start, c.offered, c.calls);
    EXPECT_EQ(plan.values, c.stands);
    EXPECT_EQ(plan.status, c.status);
    EXPECT_EQ(plan.failure, c.failure);
    if (!plan.values.empty()) {
      EXPECT_EQ(plan.objective, lp::evaluate(model.objective, plan.values));
      EXPECT_EQ(plan.bound, c.bound);
    }
  }
}

}  // namespace
}  // namespace spotplan
