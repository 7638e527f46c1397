// A run ended by Ctrl-C (SIGINT) or SIGTERM while CBC searches takes the solver's process
// with it: none is left searching after the run. Ended while it plans channels side by side,
// it leaves the earlier plan and report as they were, no temporary file and no process.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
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

// How many child processes `pid` has.
int child_count(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  int count = 0;
  for (pid_t child = 0; children >> child;) ++count;
  return count;
}

// Waits until every process that this one adopted has ended; false when one still runs
// after a while.
bool every_adopted_process_ends() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, WNOHANG);
    if (done < 0 && errno == ECHILD) return true;
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(SolverInterruption, ParallelRunEndedByASignalKeepsTheEarlierFilesAndLeavesNoProcess) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TempDir campaign;
  write_campaign(standard_campaign(), campaign.path());
  ASSERT_EQ(run_spotplan(campaign.path()).exit_status, 0);
  std::string earlier_plan = read_file(campaign / "plan_out.xlsx");
  std::string earlier_report = read_file(campaign / "plan_report.xlsx");
  // The names in the folder besides the logs, which each attempt removes.
  const auto names_and_logs = [&](std::string* logs) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(campaign.path())) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("log_")) {
        names.insert(name);
        continue;
      }
      if (logs != nullptr) *logs += read_file(entry.path());
      std::filesystem::remove(entry.path());
    }
    return names;
  };
  const std::set<std::string> names = names_and_logs(nullptr);
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    // The signal must land while channels are planned side by side; a run that slips past is
    // tried again.
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
      SpawnedRun run(campaign.path(), std::nullopt, std::nullopt, {"--jobs", "3"});
      while (run.running() && child_count(run.pid()) < 2) std::this_thread::sleep_for(std::chrono::microseconds(200));
      run.send(signal_number);
      const RunEnd end = run.wait();
      ASSERT_TRUE(every_adopted_process_ends()) << "a process of the run outlived it";
      std::string log;
      const std::set<std::string> after = names_and_logs(&log);
      if (end.signal != signal_number) {
        // It had saved its plan, which the next attempt must keep.
        ASSERT_EQ(end.exit_status, 0) << end.out << end.err;
        earlier_plan = read_file(campaign / "plan_out.xlsx");
        earlier_report = read_file(campaign / "plan_report.xlsx");
        continue;
      }
      caught = true;
      EXPECT_EQ(read_file(campaign / "plan_out.xlsx"), earlier_plan);
      EXPECT_EQ(read_file(campaign / "plan_report.xlsx"), earlier_report);
      const std::string told = "Interrupted: nothing was saved; plan_out.xlsx is still the plan of the earlier run\n";
      EXPECT_TRUE(end.out.ends_with(told)) << end.out;
      EXPECT_TRUE(log.ends_with(told)) << log;
      EXPECT_EQ(after, names) << "a file left behind";
    }
    EXPECT_TRUE(caught) << "no run was caught while it planned";
  }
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
