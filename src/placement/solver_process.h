// Runs a solver call in a child process. CBC does not give back what it has allocated
// when it throws, and a fault in it would end the whole run: in a child, its memory goes
// with the child, and a crash becomes a failed call of one channel.
#pragma once

#include <functional>

#include "placement/cbc_binding.h"

namespace spotplan::lp {

using SolverCall = std::function<SolverOutcome(const ProgressReport& on_progress)>;

// Runs `call` in a child process and returns what it returned. The child's progress
// reports reach `on_progress` in this process. A child that ends without an outcome
// (a signal, an exit) gives a failed call that says how it ended. When no child can be
// started, `call` runs here.
SolverOutcome run_in_child_process(const SolverCall& call, const ProgressReport& on_progress);

}  // namespace spotplan::lp
