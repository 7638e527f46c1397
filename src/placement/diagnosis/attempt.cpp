#include "placement/diagnosis/attempt.h"

#include <algorithm>

#include "lp/cbc_binding.h"
#include "lp/relaxation.h"
#include "lp/solver_status.h"

namespace spotplan::diagnosis {

Attempt attempt(const lp::LinearModel& model, const AttemptOptions& options) {
  Attempt result;
  if (!options.integral) {
    const lp::RelaxationOutcome relaxed = lp::solve_relaxation(model, options.limits.seconds);
    result.finished = true;
    result.has_plan = relaxed.optimal;
    result.proven_infeasible = !relaxed.optimal;
    result.objective = relaxed.objective;
    result.bound = relaxed.optimal ? relaxed.objective : -lp::infinity;
    result.values = relaxed.values;
    return result;
  }
  lp::SolverOptions cbc;
  cbc.ratio_gap = options.ratio_gap;
  cbc.start_values = options.start;
  const lp::SolverOutcome outcome = lp::solve_with_cbc(model, options.limits, cbc);
  if (!outcome.call_worked) {
    result.solver_failed = true;
    return result;
  }
  // A search that its time limit interrupted may still call itself finished, even
  // infeasible: outcome_status tells what holds.
  const lp::Status status = lp::outcome_status(outcome);
  result.finished = status == lp::Status::optimal || status == lp::Status::infeasible;
  result.proven_infeasible = status == lp::Status::infeasible;
  result.has_plan = lp::meets_every_row(model, outcome.values);
  if (result.has_plan) result.values = outcome.values;
  result.objective = outcome.objective;
  // The bound of a search stopped on its limit holds, and that of one that ended in time.
  if (result.finished || outcome.cbc_status == 1) result.bound = outcome.best_bound;
  return result;
}

Attempt attempt_within(const ChannelModel& cm, const ChannelFamilies& cf, const SolveSetup& setup, double seconds,
                       double gap, bool integral, const Deadline& deadline, bool& cut_short,
                       const std::vector<double>& plan) {
  const DiagnosisLimits& limits = deadline.limits();
  const double allowed = std::min(deadline.remaining(), std::max(limits.shortest_solve, seconds));
  if (allowed < limits.shortest_solve) {
    cut_short = true;
    return {};
  }
  const lp::Limits solve_limits{.seconds = allowed, .grace = limits.grace, .nodes = limits.nodes};
  DiagnosisModel dm = diagnosis_model(cm, cf, setup, integral, integral ? plan : std::vector<double>{});
  Attempt a = attempt(dm.model, {solve_limits, gap, integral, std::move(dm.start)});
  if (!a.finished && !a.solver_failed) cut_short = true;
  return a;
}

}  // namespace spotplan::diagnosis
