// Which plan a channel's search leaves standing, and with which status: decided here
// alone, from our start plan and the outcome of each call of CBC. This is where a failed
// call meets the start plan.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lp/linear_model.h"
#include "lp/solver_types.h"

namespace spotplan {

// What the channel's search has at its end, or so far.
struct SearchCalls {
  lp::SolverOutcome first;  // offered the start plan when it was offered
  // Without the start plan offered: after the first call failed with it, a retry; after the
  // first stopped on it although it lies well above the bound, a short second look.
  std::optional<lp::SolverOutcome> retry = {};
  std::optional<lp::SolverOutcome> second_look = {};
};

struct StandingPlan {
  lp::Status status = lp::Status::undefined;
  std::vector<double> values;  // one per variable, meeting every row; empty when no plan stands
  double objective = 0.0;      // as CBC counts it, without the objective's constant
  double bound = 0.0;          // the best bound that the search proved, as CBC counts it
  // Why the call that stands is Undefined, "" when it is not: CBC's own message, the status
  // it gave up with, or the rule that its plan breaks.
  std::string failure;
};

// The rules, in the order they apply:
// - A call that failed leaves no plan, and one in which CBC gave up no success: both are
//   Undefined, with their cause.
// - A search stopped on a limit, or ended at its deadline, keeps the best plan known: CBC's,
//   or the start plan (offered or not) when CBC holds none or a dearer one. A plan that a
//   search ended at its deadline reported, and that breaks a row, is dropped first; a plan of
//   CBC's own outcome that breaks a row is CBC's fault, left for the status to tell.
// - A search that ended within its gap without the start plan offered keeps the start plan
//   when CBC's plan is dearer: CBC may stop on a plan dearer than ours.
// - A retry replaces the first call. A second look's plan replaces the first call's only
//   when it is cheaper and the second look did not fail; the first call's status stands, and
//   the better of the two bounds.
// - A success whose plan breaks a row is Undefined; only a plan that meets every row stands.
// `start_values` is the start plan, empty when none was built; `offered` whether the first
// call was offered it.
StandingPlan standing_plan(const lp::LinearModel& model, const std::vector<double>& start_values, bool offered,
                           const SearchCalls& calls);

}  // namespace spotplan
