// Names what CBC did, and checks that a plan reported as a success really is one.
#pragma once

#include <string>
#include <vector>

#include "lp/cbc_binding.h"
#include "lp/linear_model.h"

namespace spotplan {

// "Optimal" and "Integer Feasible": a plan that meets every rule.
bool is_success_status(const std::string& status_name);

}  // namespace spotplan

namespace spotplan::lp {

inline constexpr double feasibility_tolerance = 1e-6;

// How a search ended, apart from whether the call worked.
enum class SearchEnd {
  optimal,     // a plan, proven optimal or within the gap
  infeasible,  // no plan, proven before the time limit
  unbounded,
  time_limit,  // stopped on time, or ended at the deadline: a plan or none, nothing proven
  gave_up,     // CBC abandoned the search, or its status says nothing we know
};

// What CBC's status means for a call that worked. CBC's own claims hold only when it made
// them within the time limit: when its time runs out during preprocessing, CBC may report
// a model that has plans as proven infeasible (status 0, secondary status 1), and when our
// deadline interrupts the search before the first node it may report the search finished.
// Only a gap reached stands whenever it was reached.
SearchEnd search_end(const SolverOutcome& outcome);

// "Optimal", "Integer Feasible", "Infeasible", "Not Solved", "Unbounded" or "Undefined",
// from CBC's outcome alone.
std::string outcome_status_name(const SolverOutcome& outcome);

// Every integer variable within the tolerance of a whole number, and every row met
// within the tolerance when the integer variables take those whole numbers.
bool meets_every_row(const LinearModel& model, const std::vector<double>& values);
// The first thing in which the values break the model, "" when they meet every row:
// "x_1_2_0 is 0.5, not a whole number", "row 17 of the model is not met".
std::string plan_fault(const LinearModel& model, const std::vector<double>& values);

// The status name, downgraded to "Undefined" when a success comes without a plan
// that meets the model.
std::string checked_status_name(const LinearModel& model, const SolverOutcome& outcome);

// Why the call is named "Undefined", "" when it is not: CBC's own message when the call
// failed, the status it gave up with, or the rule that its plan breaks.
std::string failure_cause(const LinearModel& model, const SolverOutcome& outcome);

// The plan that the report and the labels show: CBC's values when they meet every row,
// otherwise none, so that a plan breaking a rule never reaches the output.
std::vector<double> plan_meeting_every_row(const LinearModel& model, const SolverOutcome& outcome);

}  // namespace spotplan::lp
