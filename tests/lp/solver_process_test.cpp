// A solver call in a child process: its outcome and its progress reports come back whole,
// a call that throws or dies gives a failed call that says why, and a call that overruns
// its time is ended with the last better plan that it reported, leaving nothing behind.
#include "lp/solver_process.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "files/signals.h"

namespace spotplan::lp {
namespace {

struct Report {
  double seconds;
  std::optional<double> best;
  std::optional<double> gap;
};

[[noreturn]] void sleep_for_ever() {
  for (;;) ::pause();
}

SolverOutcome worked(std::vector<double> values = {}) {
  SolverOutcome o;
  o.call_worked = true;
  o.values = std::move(values);
  return o;
}

TEST(SolverProcess, OutcomeComesBackWhole) {
  SolverOutcome sent;
  sent.call_worked = true;
  sent.failure = "not a failure, just text";
  sent.cbc_status = 1;
  sent.cbc_secondary = 4;
  sent.proven_infeasible = false;
  sent.continuous_unbounded = true;
  sent.out_of_time = true;
  sent.cut_off = true;
  sent.values = {0.0, 1.0, -2.5, 1e300, 0.1};
  sent.objective = 123.456;
  sent.best_bound = 120.5;
  sent.handover_seconds = 0.25;
  sent.solve_seconds = 3.5;
  // Every field, carried as the wire's own test shows, reaches this process through the pipe.
  EXPECT_EQ(run_in_child_process([&](const SearchListeners&) { return sent; }, nullptr), sent);
}

// The call runs in another process: what it changes here stays there.
TEST(SolverProcess, CallRunsInAChildProcess) {
  int touched = 0;
  const pid_t here = ::getpid();
  const SolverOutcome got = run_in_child_process(
      [&](const SearchListeners&) {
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
      [](const SearchListeners& child) {
        child.progress(0.5, std::nullopt, std::nullopt);
        // The child passes on at most one report in a tenth of a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        child.progress(2.0, 75.5, 0.032);
        return worked();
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
      {"a standard exception", [](const SearchListeners&) -> SolverOutcome { throw std::runtime_error("no memory"); },
       "no memory"},
      {"anything else", [](const SearchListeners&) -> SolverOutcome { throw 42; }, "an exception of unknown type"},
      {"a signal",
       [](const SearchListeners&) -> SolverOutcome {
         ::raise(SIGKILL);
         return {};
       },
       "the solver's process ended on signal 9 (Killed)"},
      {"an exit",
       [](const SearchListeners&) -> SolverOutcome {
         ::_exit(3);
         return {};
       },
       "the solver's process ended with exit status 3 and no result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SolverOutcome got = run_in_child_process(c.call, nullptr, 60.0);
    EXPECT_FALSE(got.call_worked);
    EXPECT_EQ(got.failure, c.failure);
    EXPECT_TRUE(got.values.empty());
  }
}

// Waits until `plans` better plans were taken, offering each until it is.
void offer_until_taken(const SearchListeners& child, int plans) {
  for (int n = 1; n <= plans; ++n) {
    const auto values = [n] { return std::vector<double>{double(n), double(::getpid()), double(::getppid())}; };
    while (!child.better_plan(100.0 - n, 50.0, values)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A call still running at its time is ended: a search cut off at its deadline, which keeps
// the last better plan that reached this process, or none. The plan's values are computed
// in a copy of the child, not in the child that goes on searching.
TEST(SolverProcess, OverrunCallIsCutOffWithTheLastPlanItReported) {
  const pid_t here = ::getpid();
  const SolverOutcome none =
      run_in_child_process([](const SearchListeners&) -> SolverOutcome { sleep_for_ever(); }, nullptr, 0.3);
  EXPECT_TRUE(none.call_worked);
  EXPECT_TRUE(none.cut_off);
  EXPECT_TRUE(none.out_of_time);
  EXPECT_TRUE(none.values.empty());

  const SolverOutcome two = run_in_child_process(
      [](const SearchListeners& child) -> SolverOutcome {
        offer_until_taken(child, 2);
        sleep_for_ever();
      },
      nullptr, 3.0);
  EXPECT_TRUE(two.call_worked);
  EXPECT_TRUE(two.cut_off);
  ASSERT_EQ(two.values.size(), 3u);
  EXPECT_EQ(two.values[0], 2.0);
  EXPECT_EQ(two.objective, 98.0);
  EXPECT_EQ(two.best_bound, 50.0);
  const pid_t copy = static_cast<pid_t>(two.values[1]);
  const pid_t child = static_cast<pid_t>(two.values[2]);
  EXPECT_NE(copy, child);
  EXPECT_NE(child, here);
  EXPECT_NE(copy, here);
}

// An outcome that comes in time stands, whatever plans came before it. A plan is not taken
// while the copy of the one before is still at work; once that copy is done, what it cost
// in processor time decides how soon the next one is taken, not how long ago it started.
TEST(SolverProcess, OutcomeInTimeOutranksTheReportedPlans) {
  const SolverOutcome got = run_in_child_process(
      [](const SearchListeners& child) {
        const auto slow = [] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          return std::vector<double>{1.0};
        };
        const bool first = child.better_plan(10.0, 0.0, slow);
        const bool second = child.better_plan(9.0, 0.0, slow);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const bool third = child.better_plan(8.0, 0.0, slow);
        return worked({first ? 1.0 : 0.0, second ? 1.0 : 0.0, third ? 1.0 : 0.0});
      },
      nullptr, 30.0);
  EXPECT_FALSE(got.cut_off);
  EXPECT_EQ(got.values, (std::vector<double>{1.0, 0.0, 1.0}));
}

// A search can be started and then polled, as two searches side by side are: polling
// says when the outcome is known, and ending a search still at work cuts it off with the
// last plan that it reported.
TEST(SolverProcess, PolledUntilItsOutcomeIsKnownOrEndedBeforeIt) {
  SolverProcess quick([](const SearchListeners&) { return worked({7.0}); }, nullptr, 60.0);
  while (!quick.poll(0.05)) {
  }
  EXPECT_EQ(quick.wait().values, std::vector<double>{7.0});

  SolverProcess slow(
      [](const SearchListeners& child) -> SolverOutcome {
        offer_until_taken(child, 1);
        sleep_for_ever();
      },
      nullptr, 60.0);
  EXPECT_FALSE(slow.poll(0.0));
  const SolverOutcome ended = slow.end();
  EXPECT_TRUE(ended.cut_off);
  // The plan reached this process before it was ended, or not yet: either way the search
  // is over, with no plan other than the one it sent.
  if (!ended.values.empty()) {
    EXPECT_EQ(ended.objective, 99.0);
  }
  EXPECT_TRUE(slow.poll(0.0));
}

// Runs `body` in a process of its own, so that what it changes (limits, user) stays there,
// and returns how that process ended: 0 when every check in it held.
int in_own_process(const std::function<int()>& body) {
  const pid_t helper = ::fork();
  if (helper == 0) ::_exit(body());
  int status = 0;
  ::waitpid(helper, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Without a pipe or a process for the child, the call fails with the reason and never
// runs here, where nothing would end it on time.
TEST(SolverProcess, ACallThatCannotBeStartedFailsWithTheReason) {
  struct Case {
    const char* what;
    std::function<bool()> starve;  // false: the process cannot be starved so
    const char* failure;
  };
  const std::vector<Case> cases = {
      {"no descriptor left for the second pipe",
       [] {
         // Standard input, output and error alone, and room for one pipe more.
         for (int fd = 3; fd < 1024; ++fd) ::close(fd);
         const rlimit five{5, 5};
         return ::setrlimit(RLIMIT_NOFILE, &five) == 0;
       },
       "the solver's process could not be started: Too many open files"},
      {"no process left for the child",
       [] {
         // The limit on processes does not hold for the superuser.
         if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
         const rlimit none{0, 0};
         return ::setrlimit(RLIMIT_NPROC, &none) == 0;
       },
       "the solver's process could not be started: Resource temporarily unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int ended = in_own_process([&] {
      if (!c.starve()) return 10;
      bool ran_here = false;
      const SolverOutcome got = run_in_child_process(
          [&](const SearchListeners&) {
            ran_here = true;
            return worked({1.0});
          },
          nullptr, 60.0);
      if (ran_here) return 1;
      if (got.call_worked || !got.values.empty()) return 2;
      return got.failure == c.failure ? 0 : 3;
    });
    EXPECT_EQ(ended, 0);
  }
}

// Runs `body` in a process of its own that adopts the orphans of its descendants, and
// returns how that process ended: 0 when every check in it held.
int in_subreaper(const std::function<int()>& body) {
  const pid_t helper = ::fork();
  if (helper == 0) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::alarm(60);  // a descendant that never ends fails the test instead of hanging it
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(helper, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Whether every descendant of this process has ended, waiting for them for a while.
bool descendants_all_end() {
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, 0);
    if (done < 0) return errno == ECHILD;
  }
}

// The child and the copy that computes a plan are both ended with the call: no process is
// left behind, however the call ends.
TEST(SolverProcess, CutOffLeavesNoProcessBehind) {
  const int ended = in_subreaper([] {
    const SolverOutcome got = run_in_child_process(
        [](const SearchListeners& child) -> SolverOutcome {
          child.better_plan(1.0, 0.0, []() -> std::vector<double> { sleep_for_ever(); });
          sleep_for_ever();
        },
        nullptr, 0.3);
    if (!got.cut_off || !got.values.empty()) return 1;
    return descendants_all_end() ? 0 : 2;
  });
  EXPECT_EQ(ended, 0);
}

// The run ended by a signal, as a planner's Ctrl-C or kill ends it, ends the solver's
// process too, even when the signal reached the run alone: with the run's handlers, as the
// program has them, and without.
TEST(SolverProcess, ChildEndsWithTheRun) {
  for (const bool handlers : {true, false}) {
    SCOPED_TRACE(handlers ? "the run's handlers" : "no handlers");
    const int ended = in_subreaper([handlers] {
      int fds[2];
      if (::pipe(fds) != 0) return 1;
      const pid_t run = ::fork();
      if (run == 0) {
        if (handlers) files::install_signal_handlers();
        run_in_child_process(
            [&](const SearchListeners&) -> SolverOutcome {
              const pid_t me = ::getpid();
              if (::write(fds[1], &me, sizeof me) != sizeof me) ::_exit(1);
              sleep_for_ever();
            },
            nullptr);
        ::_exit(0);
      }
      pid_t child = 0;
      if (::read(fds[0], &child, sizeof child) != sizeof child) return 2;
      ::kill(run, SIGINT);
      int status = 0;
      ::waitpid(run, &status, 0);
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGINT) return 3;
      ::waitpid(child, &status, 0);
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return 4;
      return descendants_all_end() ? 0 : 5;
    });
    EXPECT_EQ(ended, 0);
  }
}

}  // namespace
}  // namespace spotplan::lp
