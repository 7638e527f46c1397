// Names what CBC did, and checks that a plan reported as a success really is one.
#pragma once

#include <string>
#include <vector>

#include "lp/linear_model.h"
#include "lp/solver_types.h"

namespace spotplan::lp {

inline constexpr double feasibility_tolerance = 1e-6;

// What CBC's outcome alone says. CBC's own claims hold only when it made them within the
// time limit: when its time runs out during preprocessing, CBC may report a model that has
// plans as proven infeasible (status 0, secondary status 1), and when our deadline
// interrupts the search before the first node it may report the search finished. Only a
// gap reached stands whenever it was reached. A search that stopped on a limit, or was
// ended at its deadline, is Integer Feasible with a plan and Not Solved without one.
Status outcome_status(const SolverOutcome& outcome);

// Every integer variable within the tolerance of a whole number, and every row met
// within the tolerance when the integer variables take those whole numbers.
bool meets_every_row(const LinearModel& model, const std::vector<double>& values);
// The first thing in which the values break the model, "" when they meet every row:
// "x_1_2_0 is 0.5, not a whole number", "row 17 of the model is not met".
std::string plan_fault(const LinearModel& model, const std::vector<double>& values);

// The outcome's status, downgraded to Undefined when a success comes without a plan that
// meets the model.
Status checked_status(const LinearModel& model, const SolverOutcome& outcome);

// Why the call is Undefined, "" when it is not: CBC's own message when the call failed, the
// status it gave up with, or the rule that its plan breaks.
std::string failure_cause(const LinearModel& model, const SolverOutcome& outcome);

// The objective of the values as CBC counts it, without the objective's constant term.
double cbc_objective(const LinearModel& model, const std::vector<double>& values);

// Relative gap between the plan found and the best bound, as CBC measures it; not a number
// when the outcome has no plan.
double relative_gap(double objective, double bound);
double relative_gap(const SolverOutcome& outcome);

}  // namespace spotplan::lp
