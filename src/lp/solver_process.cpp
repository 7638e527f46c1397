#include "lp/solver_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "files/signals.h"
#include "lp/console_silencer.h"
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
  files::reset_signals_in_child();
}

// The solver processes running now, which the run's ending signals end. The signal handler
// reads the slots without a lock.
std::atomic<pid_t> running[64];
static_assert(std::atomic<pid_t>::is_always_lock_free);

void end_running_solver_processes() {
  for (const std::atomic<pid_t>& slot : running) {
    if (const pid_t pid = slot.load(); pid > 0) ::kill(pid, SIGKILL);
  }
}

void remember_running(pid_t pid) {
  static const bool registered = files::at_ending_signals(end_running_solver_processes);
  (void)registered;
  for (std::atomic<pid_t>& slot : running) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
}

void forget_running(pid_t pid) {
  for (std::atomic<pid_t>& slot : running) {
    pid_t expected = pid;
    if (slot.compare_exchange_strong(expected, 0)) return;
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
    // What the solver library prints goes nowhere.
    ConsoleSilencer silencer;
    PlanSender sender(progress_fd, plan_fd);
    Clock::time_point last_report{};
    SearchListeners listeners;
    listeners.progress = [&](double seconds, std::optional<double> best, std::optional<double> gap) {
      const Clock::time_point now = Clock::now();
      if (last_report != Clock::time_point{} && now - last_report < progress_interval) return;
      last_report = now;
      send(progress_fd, wire::ProgressMessage{seconds, best, gap});
    };
    listeners.better_plan = [&](double objective, double bound, const PlanValues& values) {
      return sender.offer(objective, bound, values);
    };
    try {
      outcome = call(listeners);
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
    const char* description = ::sigdescr_np(signal_number);
    return fmt::format("the solver's process ended on signal {} ({})", signal_number,
                       description != nullptr ? description : "unknown");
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

// Reads what the pipe holds now; false at the end of the stream.
bool receive(int fd, std::string& bytes) {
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

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

SolverOutcome not_started(int error) {
  SolverOutcome o;
  o.failure = fmt::format("the solver's process could not be started: {}", std::strerror(error));
  return o;
}

SolverOutcome cut_off_outcome(const wire::PlanMessage* plan) {
  SolverOutcome o;
  o.call_worked = true;
  o.out_of_time = true;
  o.cut_off = true;
  o.best_bound = std::nan("");
  if (plan != nullptr) {
    o.objective = plan->objective;
    o.best_bound = plan->bound;
    o.values = plan->values;
  }
  return o;
}

void flush_console() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

struct SolverProcess::Heard {
  std::optional<SolverOutcome> outcome;   // the child's own, once whole
  std::optional<wire::PlanMessage> plan;  // the last better plan
  bool broken = false;                    // a message that no child sends
  bool plans_broken = false;              // a broken plan message: no plan is taken after it
};

SolverProcess::SolverProcess(const SolverCall& call, ProgressListener on_progress, double end_after)
    : on_progress_(std::move(on_progress)), heard_(std::make_unique<Heard>()) {
  const Clock::time_point start = Clock::now();
  end_at_ = std::isfinite(end_after)
                ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(end_after))
                : Clock::time_point::max();
  int progress_fds[2];
  int plan_fds[2];
  if (::pipe2(progress_fds, O_CLOEXEC) != 0) {
    outcome_ = not_started(errno);
    return;
  }
  if (::pipe2(plan_fds, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(progress_fds[0]);
    ::close(progress_fds[1]);
    outcome_ = not_started(error);
    return;
  }
  // What this process has buffered is written once, by this process.
  flush_console();
  const pid_t parent = ::getpid();
  pid_t pid = -1;
  int fork_error = 0;
  {
    // The child is registered to be ended with the run before an ending signal can come.
    const files::EndingSignalsHeld held;
    pid = ::fork();
    fork_error = errno;
    if (pid == 0) {
      ::close(progress_fds[0]);
      ::close(plan_fds[0]);
      die_with(parent);
      run_child(progress_fds[1], plan_fds[1], call);
    }
    if (pid > 0) remember_running(pid);
  }
  if (pid < 0) {
    for (const int fd : {progress_fds[0], progress_fds[1], plan_fds[0], plan_fds[1]}) ::close(fd);
    outcome_ = not_started(fork_error);
    return;
  }
  pid_ = pid;
  ::close(progress_fds[1]);
  ::close(plan_fds[1]);
  progress_fd_ = progress_fds[0];
  plans_fd_ = plan_fds[0];
  for (const int fd : {progress_fd_, plans_fd_}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

SolverProcess::SolverProcess(SolverOutcome known) : heard_(std::make_unique<Heard>()), outcome_(std::move(known)) {}

SolverProcess::~SolverProcess() {
  if (!outcome_) finish(false);
}

bool SolverProcess::poll(double seconds) {
  if (!outcome_) {
    const auto wait =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
    const Clock::time_point now = Clock::now();
    listen_until(end_at_ - now < wait ? end_at_ : now + wait);
  }
  return outcome_.has_value();
}

SolverOutcome SolverProcess::wait() {
  if (!outcome_) listen_until(Clock::time_point::max());
  return *outcome_;
}

SolverOutcome SolverProcess::end() {
  if (!outcome_) finish(true);
  return *outcome_;
}

// Plans first: a plan sent before the outcome is never taken for one sent after it.
void SolverProcess::listen_until(Clock::time_point until) {
  try {
    for (;;) {
      const Clock::time_point now = Clock::now();
      const Clock::time_point wake = std::min(until, end_at_);
      int timeout_ms = 60'000;
      if (wake <= now) {
        timeout_ms = 0;
      } else if (wake != Clock::time_point::max()) {
        timeout_ms = static_cast<int>(
            std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(wake - now).count(), timeout_ms));
      }
      pollfd fds[2] = {{progress_fd_, POLLIN, 0}, {plans_fd_, POLLIN, 0}};
      const int ready = ::poll(fds, plans_fd_ >= 0 ? 2 : 1, timeout_ms);
      if (ready < 0 && errno != EINTR) return finish(false);
      if (ready > 0 && plans_fd_ >= 0 && fds[1].revents != 0) {
        if (!receive(plans_fd_, plans_bytes_)) close_fd(plans_fd_);
        take_plans();
      }
      if (ready > 0 && fds[0].revents != 0) {
        if (!receive(progress_fd_, progress_bytes_)) close_fd(progress_fd_);
        take_progress();
      }
      // Without an outcome the child has ended, or sent something broken.
      if (heard_->outcome || heard_->broken || progress_fd_ < 0) return finish(false);
      if (Clock::now() >= end_at_) return finish(true);
      if (Clock::now() >= until) return;
    }
  } catch (...) {
    finish(false);
    throw;
  }
}

void SolverProcess::take_progress() {
  while (!heard_->outcome && !heard_->broken && !progress_bytes_.empty()) {
    wire::Decoded got = wire::decode(progress_bytes_);
    if (got.result == wire::Decoded::Result::incomplete) return;
    if (got.result == wire::Decoded::Result::broken || std::holds_alternative<wire::PlanMessage>(got.message)) {
      heard_->broken = true;
      return;
    }
    progress_bytes_.erase(0, got.used);
    if (auto* progress = std::get_if<wire::ProgressMessage>(&got.message)) {
      if (on_progress_) on_progress_(progress->seconds, progress->best_objective, progress->gap);
    } else {
      heard_->outcome = std::move(std::get<SolverOutcome>(got.message));
    }
  }
}

// A broken plan message costs the plans, not the call.
void SolverProcess::take_plans() {
  while (!heard_->plans_broken && !plans_bytes_.empty()) {
    wire::Decoded got = wire::decode(plans_bytes_);
    if (got.result == wire::Decoded::Result::incomplete) return;
    if (got.result == wire::Decoded::Result::broken || !std::holds_alternative<wire::PlanMessage>(got.message)) {
      heard_->plans_broken = true;
      plans_bytes_.clear();
      close_fd(plans_fd_);
      return;
    }
    plans_bytes_.erase(0, got.used);
    heard_->plan = std::move(std::get<wire::PlanMessage>(got.message));
  }
}

void SolverProcess::finish(bool cut_off) {
  close_fd(progress_fd_);
  close_fd(plans_fd_);
  int status = 0;
  if (pid_ > 0) {
    // Forgotten first: once reaped, its number may go to another process.
    forget_running(pid_);
    status = reap(pid_, !heard_->outcome.has_value());
  }
  pid_ = -1;
  if (heard_->outcome) {
    outcome_ = std::move(*heard_->outcome);
  } else if (cut_off) {
    outcome_ = cut_off_outcome(heard_->plan ? &*heard_->plan : nullptr);
  } else {
    SolverOutcome failed;
    failed.failure =
        heard_->broken ? "the solver's process sent a message that it does not send" : how_it_ended(status);
    outcome_ = std::move(failed);
  }
}

SolverOutcome run_in_child_process(const SolverCall& call, const ProgressListener& on_progress, double end_after) {
  return SolverProcess(call, on_progress, end_after).wait();
}

}  // namespace spotplan::lp
