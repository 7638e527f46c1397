// A run ended by Ctrl-C (SIGINT) or SIGTERM while CBC searches takes the solver's process
// with it: none is left searching after the run.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "e2e_campaign.h"
#include "spawned_run.h"

namespace spotplan::testing {
namespace {

// Waits for a process that this one adopted; false when it still runs after a while.
bool ends_soon(pid_t pid, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(SolverInterruption, RunEndedByASignalTakesTheSolversProcessWithIt) {
  // The solver's process, orphaned when the run ends, comes to this process, which can then
  // tell how it ended.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TempDir campaign;
  write_campaign(standard_campaign(), campaign.path());
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    // The signal must land while the solver's process searches; a run that slips past is
    // tried again.
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
      SpawnedRun run(campaign.path());
      pid_t solver = 0;
      while (solver == 0 && run.running()) solver = run.first_child();
      if (solver == 0) continue;
      run.send(signal_number);
      const RunEnd end = run.wait();
      int status = 0;
      const pid_t done = ::waitpid(solver, &status, WNOHANG);
      // Reaped by the run: it had ended before the run did.
      if (done < 0) continue;
      if (done == 0) {
        ASSERT_TRUE(ends_soon(solver, status)) << "the solver's process outlived the run";
      }
      // Ended by itself, its outcome sent: it was not searching when the signal came.
      if (WIFEXITED(status)) continue;
      caught = true;
      EXPECT_EQ(end.signal, signal_number) << end.err;
      // Killed as its run ended, or by the signal itself: not by a write to a run that had
      // gone (SIGPIPE), which would mean that it searched on after the run.
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_TRUE(WTERMSIG(status) == SIGKILL || WTERMSIG(status) == signal_number) << WTERMSIG(status);
    }
    EXPECT_TRUE(caught) << "no run was caught while the solver searched";
  }
}

}  // namespace
}  // namespace spotplan::testing
