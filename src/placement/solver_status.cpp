#include "placement/solver_status.h"

#include <algorithm>
#include <cmath>

namespace spotplan {

bool is_success_status(const std::string& status_name) {
  return status_name == "Optimal" || status_name == "Integer Feasible";
}

}  // namespace spotplan

namespace spotplan::lp {

std::string outcome_status_name(const SolverOutcome& outcome) {
  if (!outcome.call_worked) return "Undefined";
  const bool has_plan = !outcome.values.empty();
  if (outcome.continuous_unbounded || outcome.cbc_secondary == 7) return "Unbounded";
  switch (outcome.cbc_status) {
    case 0:
      // Finished: proven optimal, or stopped within the relative gap.
      if (has_plan && !outcome.proven_infeasible) return "Optimal";
      return "Infeasible";
    case 1:
      // Stopped on a limit (time, ours or CBC's): the best plan held so far, if any.
      if (outcome.proven_infeasible || outcome.cbc_secondary == 1) return "Infeasible";
      return has_plan ? "Integer Feasible" : "Not Solved";
    default:
      return "Undefined";
  }
}

bool meets_every_row(const LinearModel& model, const std::vector<double>& values) {
  if (values.size() != model.variables.size()) return false;
  std::vector<double> plan = values;
  for (std::size_t c = 0; c < plan.size(); ++c) {
    const Variable& var = model.variables[c];
    if (!std::isfinite(plan[c])) return false;
    if (is_integral_kind(var.kind)) {
      const double whole = std::nearbyint(plan[c]);
      if (std::fabs(plan[c] - whole) > feasibility_tolerance) return false;
      plan[c] = whole;
    }
    if (plan[c] < var.lower - feasibility_tolerance || plan[c] > var.upper + feasibility_tolerance) return false;
  }
  for (const Constraint& row : model.constraints) {
    const double lhs = activity(row, plan);
    // Rows with large bounds (budgets in euros) are checked relative to their size.
    const double tolerance = feasibility_tolerance * std::max(1.0, std::fabs(row.rhs));
    switch (row.sense) {
      case Sense::less_equal:
        if (lhs > row.rhs + tolerance) return false;
        break;
      case Sense::greater_equal:
        if (lhs < row.rhs - tolerance) return false;
        break;
      case Sense::equal:
        if (std::fabs(lhs - row.rhs) > tolerance) return false;
        break;
    }
  }
  return true;
}

std::string checked_status_name(const LinearModel& model, const SolverOutcome& outcome) {
  std::string name = outcome_status_name(outcome);
  if (is_success_status(name) && !meets_every_row(model, outcome.values)) return "Undefined";
  return name;
}

std::vector<double> plan_meeting_every_row(const LinearModel& model, const SolverOutcome& outcome) {
  if (!meets_every_row(model, outcome.values)) return {};
  return outcome.values;
}

}  // namespace spotplan::lp
