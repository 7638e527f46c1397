// Runs a solver call in a child process. CBC does not give back what it has allocated
// when it throws, and a fault in it would end the whole run: in a child, its memory goes
// with the child, and a crash becomes a failed call of one channel. The parent holds the
// wall clock: a call that overruns its time, as CBC does while it preprocesses the largest
// channels, is ended, and the best plan that it reported stands.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "lp/cbc_binding.h"

namespace spotplan::lp {

// Computes a plan's values, one per variable of the model; empty when it cannot.
using PlanValues = std::function<std::vector<double>()>;

// What a call in the child tells the parent while it runs.
struct ChildReports {
  // Passed on at most ten times a second.
  ProgressReport progress;
  // A better plan than any offered before: its objective, the best bound, and how to get its
  // values. Those are computed in a short-lived copy of the child, so that the computation
  // may change what it reads while the search goes on. Returns false when the plan is not
  // taken now (the copy of an earlier plan is still at work, or finished too recently):
  // offer it again later.
  std::function<bool(double objective, double bound, const PlanValues& values)> better_plan;
};

using SolverCall = std::function<SolverOutcome(const ChildReports& reports)>;

// Runs `call` in a child process and returns what it returned. The child's progress
// reports reach `on_progress` in this process. A child still running `end_after` seconds
// after the start is ended: the outcome is then a search cut off at its deadline, with the
// last better plan that reached this process (or none). A child that ends by itself
// without an outcome (a signal, an exit) gives a failed call that says how it ended. When
// no child can be started, `call` runs here, and nothing ends it early.
SolverOutcome run_in_child_process(const SolverCall& call, const ProgressReport& on_progress,
                                   double end_after = std::numeric_limits<double>::infinity());

}  // namespace spotplan::lp
