#include "placement/solver_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace spotplan::lp {
namespace {

using Clock = std::chrono::steady_clock;

// What the child sends through the pipe: any number of progress reports, then the outcome.
constexpr char progress_tag = 'p';
constexpr char outcome_tag = 'o';
// The child reports progress at most this often; the console redraws less often still.
constexpr auto progress_interval = std::chrono::milliseconds(100);
// More values than any channel has variables: a count beyond it means a broken message.
constexpr std::uint64_t most_values = std::uint64_t{1} << 28;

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

bool read_all(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// A message built in memory and written at once.
class Message {
 public:
  template <class T>
  Message& put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
  }
  Message& put(const std::string& text) {
    put(static_cast<std::uint64_t>(text.size()));
    bytes_.append(text);
    return *this;
  }
  Message& put(const std::vector<double>& values) {
    put(static_cast<std::uint64_t>(values.size()));
    bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
    return *this;
  }
  bool send(int fd) const { return write_all(fd, bytes_.data(), bytes_.size()); }

 private:
  std::string bytes_;
};

class Reader {
 public:
  explicit Reader(int fd) : fd_(fd) {}
  template <class T>
  bool get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return read_all(fd_, reinterpret_cast<char*>(&value), sizeof value);
  }
  bool get(std::string& text) {
    std::uint64_t size = 0;
    if (!get(size) || size > most_values) return false;
    text.resize(static_cast<std::size_t>(size));
    return read_all(fd_, text.data(), text.size());
  }
  bool get(std::vector<double>& values) {
    std::uint64_t count = 0;
    if (!get(count) || count > most_values) return false;
    values.resize(static_cast<std::size_t>(count));
    return read_all(fd_, reinterpret_cast<char*>(values.data()), values.size() * sizeof(double));
  }

 private:
  int fd_;
};

Message progress_message(double seconds, std::optional<double> best, std::optional<double> gap) {
  Message m;
  m.put(progress_tag).put(seconds).put(best.has_value()).put(best.value_or(0.0));
  m.put(gap.has_value()).put(gap.value_or(0.0));
  return m;
}

bool read_progress(Reader& in, const ProgressReport& on_progress) {
  double seconds = 0.0, best = 0.0, gap = 0.0;
  bool has_best = false, has_gap = false;
  if (!in.get(seconds) || !in.get(has_best) || !in.get(best) || !in.get(has_gap) || !in.get(gap)) return false;
  if (on_progress)
    on_progress(seconds, has_best ? std::optional(best) : std::nullopt, has_gap ? std::optional(gap) : std::nullopt);
  return true;
}

Message outcome_message(const SolverOutcome& o) {
  Message m;
  m.put(outcome_tag).put(o.call_worked).put(o.failure).put(o.cbc_status).put(o.cbc_secondary);
  m.put(o.proven_infeasible).put(o.continuous_unbounded).put(o.out_of_time).put(o.values).put(o.objective);
  m.put(o.best_bound).put(o.handover_seconds).put(o.solve_seconds);
  return m;
}

bool read_outcome(Reader& in, SolverOutcome& o) {
  return in.get(o.call_worked) && in.get(o.failure) && in.get(o.cbc_status) && in.get(o.cbc_secondary) &&
         in.get(o.proven_infeasible) && in.get(o.continuous_unbounded) && in.get(o.out_of_time) && in.get(o.values) &&
         in.get(o.objective) && in.get(o.best_bound) && in.get(o.handover_seconds) && in.get(o.solve_seconds);
}

// The child dies with the run, and takes the default action on the signals that end a
// run: the handlers of this process (erasing the progress line, removing temporary
// files) are not the child's to run.
void prepare_child(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      std::signal(signal_number, SIG_DFL);
  }
}

[[noreturn]] void run_child(int fd, const SolverCall& call) {
  Clock::time_point last_report{};
  const ProgressReport relay = [&](double seconds, std::optional<double> best, std::optional<double> gap) {
    const Clock::time_point now = Clock::now();
    if (last_report != Clock::time_point{} && now - last_report < progress_interval) return;
    last_report = now;
    progress_message(seconds, best, gap).send(fd);
  };
  SolverOutcome outcome;
  try {
    outcome = call(relay);
  } catch (const std::exception& error) {
    outcome = SolverOutcome{};
    outcome.failure = error.what();
  } catch (...) {
    outcome = SolverOutcome{};
    outcome.failure = "an exception of unknown type";
  }
  // No exit handlers, no stream flushes: what this process holds belongs to the parent.
  ::_exit(outcome_message(outcome).send(fd) ? 0 : 1);
}

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) {
    const int signal_number = WTERMSIG(status);
    return fmt::format("the solver's process ended on signal {} ({})", signal_number, ::strsignal(signal_number));
  }
  return fmt::format("the solver's process ended with exit status {} and no result", WEXITSTATUS(status));
}

// Waits for the child, killing it first when it is not done (the parent gave up reading).
int reap(pid_t pid, bool kill_first) {
  if (kill_first) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

SolverOutcome run_in_child_process(const SolverCall& call, const ProgressReport& on_progress) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return call(on_progress);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return call(on_progress);
  }
  if (pid == 0) {
    ::close(fds[0]);
    prepare_child(parent);
    run_child(fds[1], call);
  }
  ::close(fds[1]);
  Reader in(fds[0]);
  std::optional<SolverOutcome> outcome;
  try {
    for (char tag = 0; !outcome && in.get(tag);) {
      if (tag == progress_tag) {
        if (!read_progress(in, on_progress)) break;
      } else if (SolverOutcome o; tag == outcome_tag && read_outcome(in, o)) {
        outcome = std::move(o);
      } else {
        break;
      }
    }
  } catch (...) {
    ::close(fds[0]);
    reap(pid, true);
    throw;
  }
  ::close(fds[0]);
  // Without an outcome the child has ended, or sent something broken and may still run.
  const int status = reap(pid, !outcome.has_value());
  if (outcome) return *outcome;
  SolverOutcome failed;
  failed.failure = how_it_ended(status);
  return failed;
}

}  // namespace spotplan::lp
