// The one owner of the signals: what the program registers runs on an ending signal, before
// the process ends by that signal; a signal ignored at the start stays ignored, whatever is
// registered; and a child forked while the signals are held starts with the default action.
#include "files/signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace spotplan::files {
namespace {

// The write end of a pipe that the registered actions write their mark into.
int marks_fd = -1;
void mark_a() {
  const ssize_t ignored = ::write(marks_fd, "a", 1);
  (void)ignored;
}
void mark_b() {
  const ssize_t ignored = ::write(marks_fd, "b", 1);
  (void)ignored;
}

struct Ending {
  int signal = 0;        // the signal that ended the process, 0 when it exited
  int exit_status = -1;  // when it exited
  std::string marks;     // what the actions wrote, in order
};

// Runs `body` in a process of its own with the run's handlers installed, and tells how it
// ended and what the registered actions did.
Ending in_run(const std::function<void()>& before_install, const std::function<void()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t run = ::fork();
  if (run == 0) {
    ::close(fds[0]);
    marks_fd = fds[1];
    before_install();
    install_signal_handlers();
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  Ending ending;
  char buffer[16];
  for (ssize_t got = 0; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) ending.marks.append(buffer, got);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(run, &status, 0);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  if (WIFEXITED(status)) ending.exit_status = WEXITSTATUS(status);
  return ending;
}

TEST(Signals, RegisteredActionsRunInOrderThenTheSignalEndsTheProcess) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    const Ending ending =
        in_run([] {},
               [&] {
                 // Registered again, an action still runs once.
                 if (!at_ending_signals(mark_a) || !at_ending_signals(mark_b) || !at_ending_signals(mark_a)) ::_exit(3);
                 ::raise(signal_number);
               });
    EXPECT_EQ(ending.signal, signal_number);
    EXPECT_EQ(ending.marks, "ab");
  }
}

// Started with SIGHUP ignored (nohup), the run goes on when it comes, and its actions do not
// run.
TEST(Signals, ASignalIgnoredAtTheStartStaysIgnored) {
  const Ending ending = in_run([] { std::signal(SIGHUP, SIG_IGN); },
                               [] {
                                 at_ending_signals(mark_a);
                                 ::raise(SIGHUP);
                               });
  EXPECT_EQ(ending.signal, 0);
  EXPECT_EQ(ending.exit_status, 0);
  EXPECT_EQ(ending.marks, "");
}

// A signal that comes while the signals are held waits; a child forked meanwhile and reset
// ends by it as any process without handlers does, and runs none of the run's actions.
TEST(Signals, AChildForkedWhileHeldStartsWithTheDefaultActions) {
  const Ending ending = in_run([] {},
                               [] {
                                 at_ending_signals(mark_a);
                                 pid_t child = -1;
                                 {
                                   const EndingSignalsHeld held;
                                   child = ::fork();
                                   if (child == 0) {
                                     reset_signals_in_child();
                                     ::raise(SIGTERM);
                                     ::_exit(0);
                                   }
                                 }
                                 int status = 0;
                                 ::waitpid(child, &status, 0);
                                 ::_exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 7 : 8);
                               });
  EXPECT_EQ(ending.exit_status, 7);
  EXPECT_EQ(ending.marks, "");
}

}  // namespace
}  // namespace spotplan::files
