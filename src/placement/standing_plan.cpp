#include "placement/standing_plan.h"

#include <algorithm>

#include "lp/solver_status.h"

namespace spotplan {
namespace {

// One call's outcome with the plan that it leaves standing in place of CBC's: the start
// plan, when the search stopped on a limit, or ended within its gap without being offered
// it, and CBC holds none or a dearer one.
lp::SolverOutcome kept_by(const lp::LinearModel& model, const std::vector<double>& start, bool offered,
                          lp::SolverOutcome outcome) {
  if (!outcome.call_worked) return outcome;
  const lp::Status status = lp::outcome_status(outcome);
  const bool on_a_limit = status == lp::Status::integer_feasible || status == lp::Status::not_solved;
  if (!on_a_limit && !(status == lp::Status::optimal && !offered)) return outcome;
  if (on_a_limit && outcome.cut_off && !lp::meets_every_row(model, outcome.values)) {
    outcome.values.clear();
    outcome.objective = 0.0;
  }
  if (!lp::meets_every_row(model, start)) return outcome;
  const double start_objective = lp::cbc_objective(model, start);
  const bool cheaper =
      outcome.values.empty() || (lp::meets_every_row(model, outcome.values) && start_objective < outcome.objective);
  if (!cheaper) return outcome;
  outcome.values = start;
  outcome.objective = start_objective;
  return outcome;
}

}  // namespace

StandingPlan standing_plan(const lp::LinearModel& model, const std::vector<double>& start_values, bool offered,
                           const SearchCalls& calls) {
  lp::SolverOutcome kept = kept_by(model, start_values, offered, calls.first);
  if (calls.retry) {
    kept = kept_by(model, start_values, false, *calls.retry);
  } else if (calls.second_look && !kept.values.empty()) {
    const lp::SolverOutcome alone = kept_by(model, start_values, false, *calls.second_look);
    if (lp::failure_cause(model, alone).empty() && !alone.values.empty() &&
        lp::evaluate(model.objective, alone.values) < lp::evaluate(model.objective, kept.values)) {
      kept.values = alone.values;
      kept.objective = alone.objective;
      kept.best_bound = std::max(kept.best_bound, alone.best_bound);
    }
  }
  StandingPlan plan;
  plan.status = lp::checked_status(model, kept);
  if (lp::meets_every_row(model, kept.values)) plan.values = kept.values;
  plan.objective = kept.objective;
  plan.bound = kept.best_bound;
  plan.failure = lp::failure_cause(model, kept);
  return plan;
}

}  // namespace spotplan
