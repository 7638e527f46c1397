#include "lp/solver_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lp/solver_wire.h"

namespace spotplan::lp {
namespace {

using Clock = std::chrono::steady_clock;

// The child reports progress at most this often; the console redraws less often still.
constexpr auto progress_interval = std::chrono::milliseconds(100);
// Sending a better plan costs a copy of the child and CBC's post-processing of the plan in
// it: 0.05 s of processor time on a channel of 50 shows x 31 days x 6 spots, 0.8 s on one of
// 400 x 31 x 7. After each, the search goes on alone for nineteen times as long, and at
// least half a second, so that on a single core sending plans takes at most a twentieth of
// the search's time.
constexpr auto least_plan_interval = std::chrono::milliseconds(500);
constexpr int plan_interval_factor = 19;

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A message written at once: the child sends any number of progress messages, then the
// outcome, through one pipe; the copies that compute better plans send them through another,
// one copy at a time.
bool send(int fd, const wire::Message& message) {
  const std::string bytes = wire::encode(message);
  return write_all(fd, bytes.data(), bytes.size());
}

// The process dies with the one that started it, and takes the default action on the
// signals that end a run: the handlers of the run (erasing the progress line, removing
// temporary files) are not its to run. A terminal's Ctrl-C reaches it as it reaches the run.
void die_with(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      std::signal(signal_number, SIG_DFL);
  }
}

// In the child: sends better plans through copies of itself, one at a time and not too
// often, and ends the last copy before the child ends.
class PlanSender {
 public:
  PlanSender(int progress_fd, int plan_fd) : progress_fd_(progress_fd), plan_fd_(plan_fd) {}
  PlanSender(const PlanSender&) = delete;
  PlanSender& operator=(const PlanSender&) = delete;
  ~PlanSender() {
    if (copy_ > 0) {
      ::kill(copy_, SIGKILL);
      wait_for_copy(0);
    }
  }

  bool offer(double objective, double bound, const PlanValues& values) {
    if (copy_ > 0 && !wait_for_copy(WNOHANG)) return false;
    if (broken_ || Clock::now() < next_) return false;
    const pid_t child = ::getpid();
    const pid_t copy = ::fork();
    if (copy < 0) return false;
    if (copy == 0) {
      ::close(progress_fd_);
      die_with(child);
      wire::PlanMessage plan{objective, bound, {}};
      try {
        plan.values = values();
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(!plan.values.empty() && send(plan_fd_, plan) ? 0 : 1);
    }
    copy_ = copy;
    copy_started_ = Clock::now();
    return true;
  }

 private:
  // Reaps the copy; false when it is still at work. A copy that died before its message
  // was whole may have left half of it in the pipe: no plan is sent after it. What the copy
  // cost is its processor time: the child reaps it only when it next offers a plan.
  bool wait_for_copy(int options) {
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = ::wait4(copy_, &status, options, &usage)) < 0 && errno == EINTR) {
    }
    if (done == 0) return false;
    if (done < 0 || !WIFEXITED(status)) broken_ = true;
    const auto cost = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    next_ = copy_started_ + cost +
            std::max<Clock::duration>(least_plan_interval,
                                      plan_interval_factor * std::chrono::duration_cast<Clock::duration>(cost));
    copy_ = 0;
    return true;
  }

  int progress_fd_;
  int plan_fd_;
  pid_t copy_ = 0;
  Clock::time_point copy_started_{};
  Clock::time_point next_{};
  bool broken_ = false;
};

[[noreturn]] void run_child(int progress_fd, int plan_fd, const SolverCall& call) {
  SolverOutcome outcome;
  {
    PlanSender sender(progress_fd, plan_fd);
    Clock::time_point last_report{};
    ChildReports reports;
    reports.progress = [&](double seconds, std::optional<double> best, std::optional<double> gap) {
      const Clock::time_point now = Clock::now();
      if (last_report != Clock::time_point{} && now - last_report < progress_interval) return;
      last_report = now;
      send(progress_fd, wire::ProgressMessage{seconds, best, gap});
    };
    reports.better_plan = [&](double objective, double bound, const PlanValues& values) {
      return sender.offer(objective, bound, values);
    };
    try {
      outcome = call(reports);
    } catch (const std::exception& error) {
      outcome = SolverOutcome{};
      outcome.failure = error.what();
    } catch (...) {
      outcome = SolverOutcome{};
      outcome.failure = "an exception of unknown type";
    }
  }
  // No exit handlers, no stream flushes: what this process holds belongs to the parent.
  ::_exit(send(progress_fd, outcome) ? 0 : 1);
}

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) {
    const int signal_number = WTERMSIG(status);
    return fmt::format("the solver's process ended on signal {} ({})", signal_number, ::strsignal(signal_number));
  }
  return fmt::format("the solver's process ended with exit status {} and no result", WEXITSTATUS(status));
}

// Waits for the child, killing it first when it is not done.
int reap(pid_t pid, bool kill_first) {
  if (kill_first) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// One pipe's read end in the parent: the bytes received and not yet taken as messages.
struct Inbox {
  int fd = -1;
  std::string bytes;
  bool open() const { return fd >= 0; }
  // Reads what there is; false at the end of the stream.
  bool receive() {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// What the parent has heard from the child.
struct Heard {
  std::optional<SolverOutcome> outcome;
  std::optional<wire::PlanMessage> plan;  // the last better plan
  bool broken = false;                    // a message that no child sends
};

// Takes every whole message out of the inbox.
void take_messages(Inbox& inbox, Heard& heard, const ProgressReport& on_progress) {
  while (!heard.outcome && !heard.broken && !inbox.bytes.empty()) {
    wire::Decoded got = wire::decode(inbox.bytes);
    if (got.result == wire::Decoded::Result::incomplete) return;
    if (got.result == wire::Decoded::Result::broken) {
      heard.broken = true;
      return;
    }
    inbox.bytes.erase(0, got.used);
    if (auto* progress = std::get_if<wire::ProgressMessage>(&got.message)) {
      if (on_progress) on_progress(progress->seconds, progress->best_objective, progress->gap);
    } else if (auto* outcome = std::get_if<SolverOutcome>(&got.message)) {
      heard.outcome = std::move(*outcome);
    } else {
      heard.plan = std::move(std::get<wire::PlanMessage>(got.message));
    }
  }
}

SolverOutcome cut_off_outcome(std::optional<wire::PlanMessage> plan) {
  SolverOutcome o;
  o.call_worked = true;
  o.out_of_time = true;
  o.cut_off = true;
  o.best_bound = std::nan("");
  if (plan) {
    o.objective = plan->objective;
    o.best_bound = plan->bound;
    o.values = std::move(plan->values);
  }
  return o;
}

// Listens to the child until its outcome comes, it ends or its time is up.
Heard listen(Inbox& progress, Inbox& plans, Clock::time_point end_at, bool has_end, const ProgressReport& on_progress,
             bool& time_up) {
  Heard heard;
  while (!heard.outcome && !heard.broken && progress.open()) {
    int timeout_ms = -1;
    if (has_end) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_at - Clock::now()).count();
      if (left <= 0) {
        time_up = true;
        break;
      }
      timeout_ms = static_cast<int>(std::min<long long>(left, 60'000));
    }
    pollfd fds[2] = {{progress.fd, POLLIN, 0}, {plans.fd, POLLIN, 0}};
    const int ready = ::poll(fds, plans.open() ? 2 : 1, timeout_ms);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    // Plans first: a plan sent before the outcome is never taken for one sent after it.
    if (plans.open() && fds[1].revents != 0) {
      if (!plans.receive()) plans.close();
      take_messages(plans, heard, nullptr);
      // A broken plan message costs the plans, not the call.
      if (heard.broken) {
        heard.broken = false;
        plans.close();
      }
    }
    if (fds[0].revents != 0) {
      if (!progress.receive()) progress.close();
      take_messages(progress, heard, on_progress);
    }
  }
  return heard;
}

}  // namespace

SolverOutcome run_in_child_process(const SolverCall& call, const ProgressReport& on_progress, double end_after) {
  const Clock::time_point start = Clock::now();
  ChildReports here;
  here.progress = on_progress;
  here.better_plan = [](double, double, const PlanValues&) { return false; };
  int progress_fds[2];
  int plan_fds[2];
  if (::pipe2(progress_fds, O_CLOEXEC) != 0) return call(here);
  if (::pipe2(plan_fds, O_CLOEXEC) != 0) {
    ::close(progress_fds[0]);
    ::close(progress_fds[1]);
    return call(here);
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (const int fd : {progress_fds[0], progress_fds[1], plan_fds[0], plan_fds[1]}) ::close(fd);
    return call(here);
  }
  if (pid == 0) {
    ::close(progress_fds[0]);
    ::close(plan_fds[0]);
    die_with(parent);
    run_child(progress_fds[1], plan_fds[1], call);
  }
  ::close(progress_fds[1]);
  ::close(plan_fds[1]);
  Inbox progress{progress_fds[0], {}};
  Inbox plans{plan_fds[0], {}};
  for (Inbox* inbox : {&progress, &plans}) ::fcntl(inbox->fd, F_SETFL, ::fcntl(inbox->fd, F_GETFL) | O_NONBLOCK);
  const bool has_end = std::isfinite(end_after);
  const Clock::time_point end_at =
      has_end ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(end_after))
              : Clock::time_point::max();
  bool time_up = false;
  Heard heard;
  try {
    heard = listen(progress, plans, end_at, has_end, on_progress, time_up);
  } catch (...) {
    progress.close();
    plans.close();
    reap(pid, true);
    throw;
  }
  progress.close();
  plans.close();
  // Without an outcome the child has ended, sent something broken or run out of time.
  const int status = reap(pid, !heard.outcome.has_value());
  if (heard.outcome) return *heard.outcome;
  if (time_up) return cut_off_outcome(std::move(heard.plan));
  SolverOutcome failed;
  failed.failure = heard.broken ? "the solver's process sent a message that it does not send" : how_it_ended(status);
  return failed;
}

}  // namespace spotplan::lp
