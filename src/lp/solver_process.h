// Runs a solver call in a child process. CBC does not give back what it has allocated
// when it throws, and a fault in it would end the whole run: in a child, its memory goes
// with the child, and a crash becomes a failed call of one channel. The parent holds the
// wall clock: a call that overruns its time, as CBC does while it preprocesses the largest
// channels, is ended, and the best plan that it reported stands.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lp/solver_types.h"

namespace spotplan::lp {

// Computes a plan's values, one per variable of the model; empty when it cannot.
using PlanValues = std::function<std::vector<double>()>;

// What a call in the child tells the parent while it runs.
struct SearchListeners {
  // Passed on at most ten times a second.
  ProgressListener progress;
  // A better plan than any offered before: its objective, the best bound, and how to get its
  // values. Those are computed in a short-lived copy of the child, so that the computation
  // may change what it reads while the search goes on. Returns false when the plan is not
  // taken now (the copy of an earlier plan is still at work, or finished too recently):
  // offer it again later.
  std::function<bool(double objective, double bound, const PlanValues& values)> better_plan;
};

using SolverCall = std::function<SolverOutcome(const SearchListeners& listeners)>;

// A call running in a child process of its own, from its start until its outcome is known.
// The child's progress reports reach `on_progress` in this process while the parent polls
// or waits. A child still running `end_after` seconds after the start is ended: the
// outcome is then a search cut off at its deadline, with the last better plan that reached
// this process (or none). A child that ends by itself without an outcome (a signal, an
// exit) gives a failed call that says how it ended; so does a child that cannot be started
// (no pipe, no process), at once, without running the call. A run ended by a signal ends
// every solver process that is still running.
class SolverProcess {
 public:
  SolverProcess(const SolverCall& call, ProgressListener on_progress, double end_after);
  // A call whose outcome is known without a process, such as a model that no solver can be
  // given.
  explicit SolverProcess(SolverOutcome known);
  // A child still running is ended and reaped.
  ~SolverProcess();
  SolverProcess(const SolverProcess&) = delete;
  SolverProcess& operator=(const SolverProcess&) = delete;

  // Takes what the child has sent, waiting for it up to `seconds`; true once the outcome
  // is known.
  bool poll(double seconds);
  // Waits until the outcome is known, and returns it.
  SolverOutcome wait();
  // Ends the child now, if it still runs: the outcome is that of a search cut off, with the
  // last better plan that reached this process.
  SolverOutcome end();

 private:
  struct Heard;
  void listen_until(std::chrono::steady_clock::time_point until);
  void take_progress();
  void take_plans();
  // Closes the pipes and reaps the child, killed first unless it sent its outcome; the
  // outcome is then known: the child's own, a search cut off, or a failed call.
  void finish(bool cut_off);

  ProgressListener on_progress_;
  std::chrono::steady_clock::time_point end_at_;
  pid_t pid_ = -1;
  int progress_fd_ = -1;  // progress messages, then the outcome
  int plans_fd_ = -1;     // better plans, from the child's copies
  std::string progress_bytes_;
  std::string plans_bytes_;
  std::unique_ptr<Heard> heard_;
  std::optional<SolverOutcome> outcome_;
};

// Runs `call` in a solver process and waits for its outcome.
SolverOutcome run_in_child_process(const SolverCall& call, const ProgressListener& on_progress,
                                   double end_after = std::numeric_limits<double>::infinity());

}  // namespace spotplan::lp
