// Hands a linear model to CBC's full solver (preprocessing, cuts, heuristics) and reads
// back what it did. Naming the outcome is left to solver_status.h.
#pragma once

#include "lp/linear_model.h"
#include "lp/solver_process.h"
#include "lp/solver_types.h"

namespace spotplan::lp {

// CBC's search on the model, started in a solver process of its own (solver_process.h):
// poll it, wait for it or end it. CBC stops once `limits.seconds` have passed by our own
// wall clock, or after `limits.nodes` nodes; a search still running after the grace is
// ended. The outcome is CBC's own, or for a search ended at its deadline the last better plan
// that it reported, or none: which plan stands is the caller's to decide.
SolverProcess start_cbc_search(const LinearModel& model, const Limits& limits, const SolverOptions& options);

// The same search, waited for.
SolverOutcome solve_with_cbc(const LinearModel& model, const Limits& limits, const SolverOptions& options);

}  // namespace spotplan::lp
