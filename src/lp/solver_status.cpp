#include "lp/solver_status.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace spotplan::lp {

std::string_view status_name(Status status) {
  switch (status) {
    case Status::optimal:
      return "Optimal";
    case Status::integer_feasible:
      return "Integer Feasible";
    case Status::infeasible:
      return "Infeasible";
    case Status::not_solved:
      return "Not Solved";
    case Status::unbounded:
      return "Unbounded";
    case Status::undefined:
      break;
  }
  return "Undefined";
}

bool is_success(Status status) { return status == Status::optimal || status == Status::integer_feasible; }

Status outcome_status(const SolverOutcome& outcome) {
  if (!outcome.call_worked) return Status::undefined;
  const bool has_plan = !outcome.values.empty();
  const Status on_a_limit = has_plan ? Status::integer_feasible : Status::not_solved;
  const bool in_time = !outcome.out_of_time && !outcome.cut_off;
  if (outcome.cut_off || outcome.cbc_status == 1) return on_a_limit;
  if (outcome.cbc_status != 0) return in_time ? Status::undefined : on_a_limit;
  if (has_plan && outcome.cbc_secondary == 2) return Status::optimal;
  if (!in_time) return on_a_limit;
  if (outcome.continuous_unbounded || outcome.cbc_secondary == 7) return Status::unbounded;
  return has_plan && !outcome.proven_infeasible ? Status::optimal : Status::infeasible;
}

std::string plan_fault(const LinearModel& model, const std::vector<double>& values) {
  if (values.size() != model.variables.size())
    return fmt::format("it has {} values for {} variables", values.size(), model.variables.size());
  std::vector<double> plan = values;
  for (std::size_t c = 0; c < plan.size(); ++c) {
    const Variable& var = model.variables[c];
    if (!std::isfinite(plan[c])) return fmt::format("{} is {}", var.name, plan[c]);
    if (is_integral_kind(var.kind)) {
      const double whole = std::nearbyint(plan[c]);
      if (std::fabs(plan[c] - whole) > feasibility_tolerance)
        return fmt::format("{} is {}, not a whole number", var.name, plan[c]);
      plan[c] = whole;
    }
    if (plan[c] < var.lower - feasibility_tolerance || plan[c] > var.upper + feasibility_tolerance)
      return fmt::format("{} is {}, outside its bounds", var.name, plan[c]);
  }
  for (std::size_t r = 0; r < model.constraints.size(); ++r) {
    const Constraint& row = model.constraints[r];
    const double lhs = activity(row, plan);
    // Rows with large bounds (budgets in euros) are checked relative to their size.
    const double tolerance = feasibility_tolerance * std::max(1.0, std::fabs(row.rhs));
    const bool met = row.sense == Sense::less_equal      ? lhs <= row.rhs + tolerance
                     : row.sense == Sense::greater_equal ? lhs >= row.rhs - tolerance
                                                         : std::fabs(lhs - row.rhs) <= tolerance;
    if (!met) return fmt::format("row {} of the model is not met", r + 1);
  }
  return "";
}

bool meets_every_row(const LinearModel& model, const std::vector<double>& values) {
  return plan_fault(model, values).empty();
}

Status checked_status(const LinearModel& model, const SolverOutcome& outcome) {
  const Status status = outcome_status(outcome);
  if (is_success(status) && !meets_every_row(model, outcome.values)) return Status::undefined;
  return status;
}

std::string failure_cause(const LinearModel& model, const SolverOutcome& outcome) {
  if (!outcome.call_worked) return outcome.failure.empty() ? "CBC failed without a message" : outcome.failure;
  const Status status = outcome_status(outcome);
  if (status == Status::undefined)
    return fmt::format("CBC gave up the search (status {}, secondary status {})", outcome.cbc_status,
                       outcome.cbc_secondary);
  if (is_success(status)) {
    if (const std::string fault = plan_fault(model, outcome.values); !fault.empty())
      return "CBC's plan breaks a rule: " + fault;
  }
  return "";
}

double cbc_objective(const LinearModel& model, const std::vector<double>& values) {
  return evaluate(model.objective, values) - model.objective.constant;
}

double relative_gap(double objective, double bound) {
  return std::fabs(objective - bound) / std::max(1e-10, std::fabs(objective));
}

double relative_gap(const SolverOutcome& outcome) {
  return outcome.values.empty() ? std::nan("") : relative_gap(outcome.objective, outcome.best_bound);
}

}  // namespace spotplan::lp
