// Hands a linear model to CBC's full solver (preprocessing, cuts, heuristics) and reads
// back what it did. Naming the outcome is left to solver_status.h.
#pragma once

#include <vector>

#include "lp/linear_model.h"
#include "lp/solver_types.h"

namespace spotplan::lp {

// Solves the model in a child process of its own (see solver_process.h).
SolverOutcome solve_with_cbc(const LinearModel& model, const SolverOptions& options);

// What solve_with_cbc does last: a search stopped on time keeps the best plan known, CBC's,
// or the start plan (offered or not) when CBC holds none or a dearer one.
void keep_best_known_plan(const LinearModel& model, const SolverOptions& options, SolverOutcome& outcome);

// Relative gap between the plan found and the best bound, as CBC measures it.
double relative_gap(const SolverOutcome& outcome);

}  // namespace spotplan::lp
