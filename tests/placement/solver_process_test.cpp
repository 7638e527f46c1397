// A solver call in a child process: its outcome and its progress reports come back whole,
// and a call that throws or dies gives a failed call that says why.
#include "placement/solver_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace spotplan::lp {
namespace {

struct Report {
  double seconds;
  std::optional<double> best;
  std::optional<double> gap;
};

TEST(SolverProcess, OutcomeComesBackWhole) {
  SolverOutcome sent;
  sent.call_worked = true;
  sent.failure = "not a failure, just text";
  sent.cbc_status = 1;
  sent.cbc_secondary = 4;
  sent.proven_infeasible = false;
  sent.continuous_unbounded = true;
  sent.out_of_time = true;
  sent.values = {0.0, 1.0, -2.5, 1e300, 0.1};
  sent.objective = 123.456;
  sent.best_bound = 120.5;
  sent.handover_seconds = 0.25;
  sent.solve_seconds = 3.5;
  const SolverOutcome got = run_in_child_process([&](const ProgressReport&) { return sent; }, nullptr);
  EXPECT_EQ(got.call_worked, sent.call_worked);
  EXPECT_EQ(got.failure, sent.failure);
  EXPECT_EQ(got.cbc_status, sent.cbc_status);
  EXPECT_EQ(got.cbc_secondary, sent.cbc_secondary);
  EXPECT_EQ(got.proven_infeasible, sent.proven_infeasible);
  EXPECT_EQ(got.continuous_unbounded, sent.continuous_unbounded);
  EXPECT_EQ(got.out_of_time, sent.out_of_time);
  EXPECT_EQ(got.values, sent.values);
  EXPECT_EQ(got.objective, sent.objective);
  EXPECT_EQ(got.best_bound, sent.best_bound);
  EXPECT_EQ(got.handover_seconds, sent.handover_seconds);
  EXPECT_EQ(got.solve_seconds, sent.solve_seconds);
}

// The call runs in another process: what it changes here stays there.
TEST(SolverProcess, CallRunsInAChildProcess) {
  int touched = 0;
  const pid_t here = ::getpid();
  const SolverOutcome got = run_in_child_process(
      [&](const ProgressReport&) {
        touched = 1;
        SolverOutcome o;
        o.call_worked = ::getpid() != here;
        return o;
      },
      nullptr);
  EXPECT_TRUE(got.call_worked);
  EXPECT_EQ(touched, 0);
}

TEST(SolverProcess, ProgressReportsReachThisProcessInOrder) {
  std::vector<Report> reports;
  const SolverOutcome got = run_in_child_process(
      [](const ProgressReport& on_progress) {
        on_progress(0.5, std::nullopt, std::nullopt);
        // The child passes on at most one report in a tenth of a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        on_progress(2.0, 75.5, 0.032);
        SolverOutcome o;
        o.call_worked = true;
        return o;
      },
      [&](double seconds, std::optional<double> best, std::optional<double> gap) {
        reports.push_back({seconds, best, gap});
      });
  EXPECT_TRUE(got.call_worked);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].seconds, 0.5);
  EXPECT_FALSE(reports[0].best);
  EXPECT_FALSE(reports[0].gap);
  EXPECT_EQ(reports[1].seconds, 2.0);
  EXPECT_EQ(reports[1].best, 75.5);
  EXPECT_EQ(reports[1].gap, 0.032);
}

// A call that throws or whose process dies is a failed call that says why, never an end
// of the run.
TEST(SolverProcess, ThrowOrDeathIsAFailedCallThatSaysWhy) {
  struct Case {
    const char* what;
    SolverCall call;
    const char* failure;
  };
  const std::vector<Case> cases = {
      {"a standard exception", [](const ProgressReport&) -> SolverOutcome { throw std::runtime_error("no memory"); },
       "no memory"},
      {"anything else", [](const ProgressReport&) -> SolverOutcome { throw 42; }, "an exception of unknown type"},
      {"a signal",
       [](const ProgressReport&) -> SolverOutcome {
         ::raise(SIGKILL);
         return {};
       },
       "the solver's process ended on signal 9 (Killed)"},
      {"an exit",
       [](const ProgressReport&) -> SolverOutcome {
         ::_exit(3);
         return {};
       },
       "the solver's process ended with exit status 3 and no result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SolverOutcome got = run_in_child_process(c.call, nullptr);
    EXPECT_FALSE(got.call_worked);
    EXPECT_EQ(got.failure, c.failure);
    EXPECT_TRUE(got.values.empty());
  }
}

}  // namespace
}  // namespace spotplan::lp
