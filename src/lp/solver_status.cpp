#include "lp/solver_status.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace spotplan {

bool is_success_status(const std::string& status_name) {
  return status_name == "Optimal" || status_name == "Integer Feasible";
}

}  // namespace spotplan

namespace spotplan::lp {

SearchEnd search_end(const SolverOutcome& outcome) {
  const bool has_plan = !outcome.values.empty();
  const bool in_time = !outcome.out_of_time && !outcome.cut_off;
  if (outcome.cut_off || outcome.cbc_status == 1) return SearchEnd::time_limit;
  if (outcome.cbc_status != 0) return in_time ? SearchEnd::gave_up : SearchEnd::time_limit;
  if (has_plan && outcome.cbc_secondary == 2) return SearchEnd::optimal;
  if (!in_time) return SearchEnd::time_limit;
  if (outcome.continuous_unbounded || outcome.cbc_secondary == 7) return SearchEnd::unbounded;
  return has_plan && !outcome.proven_infeasible ? SearchEnd::optimal : SearchEnd::infeasible;
}

std::string outcome_status_name(const SolverOutcome& outcome) {
  if (!outcome.call_worked) return "Undefined";
  const bool has_plan = !outcome.values.empty();
  switch (search_end(outcome)) {
    case SearchEnd::optimal:
      return "Optimal";
    case SearchEnd::infeasible:
      return "Infeasible";
    case SearchEnd::unbounded:
      return "Unbounded";
    case SearchEnd::time_limit:
      return has_plan ? "Integer Feasible" : "Not Solved";
    case SearchEnd::gave_up:
      break;
  }
  return "Undefined";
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

std::string checked_status_name(const LinearModel& model, const SolverOutcome& outcome) {
  std::string name = outcome_status_name(outcome);
  if (is_success_status(name) && !meets_every_row(model, outcome.values)) return "Undefined";
  return name;
}

std::string failure_cause(const LinearModel& model, const SolverOutcome& outcome) {
  if (!outcome.call_worked) return outcome.failure.empty() ? "CBC failed without a message" : outcome.failure;
  const std::string name = outcome_status_name(outcome);
  if (name == "Undefined")
    return fmt::format("CBC gave up the search (status {}, secondary status {})", outcome.cbc_status,
                       outcome.cbc_secondary);
  if (is_success_status(name)) {
    if (const std::string fault = plan_fault(model, outcome.values); !fault.empty())
      return "CBC's plan breaks a rule: " + fault;
  }
  return "";
}

std::vector<double> plan_meeting_every_row(const LinearModel& model, const SolverOutcome& outcome) {
  if (!meets_every_row(model, outcome.values)) return {};
  return outcome.values;
}

}  // namespace spotplan::lp
