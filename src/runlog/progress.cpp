#include "runlog/progress.h"

#include "runlog/number_text.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>

#include "files/signals.h"

namespace spotplan {
namespace {

// The standard streams point at /dev/null while the solver library runs in this process (the
// relaxation), so the line is drawn through a copy of the error stream taken at program
// start.
struct ProgressState {
  int fd = ::isatty(STDERR_FILENO) == 1 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
  bool enabled = fd >= 0;
  bool shown = false;
  ProgressForward forward = nullptr;
};

ProgressState& state() {
  static ProgressState s;
  return s;
}

// Carriage return, then erase to the end of the line.
constexpr char erase_line[] = "\r\x1b[K";

volatile std::sig_atomic_t line_shown_for_signal = 0;
volatile std::sig_atomic_t progress_fd_for_signal = -1;

void write_raw(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(state().fd, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// An interrupted run must not leave a half line on the terminal: the run's ending signals
// erase it first.
void erase_when_signalled() {
  if (line_shown_for_signal && progress_fd_for_signal >= 0) {
    const ssize_t ignored = ::write(progress_fd_for_signal, erase_line, sizeof erase_line - 1);
    (void)ignored;
  }
}

void erase_when_signalled_once() {
  static const bool registered = [] {
    progress_fd_for_signal = state().fd;
    return files::at_ending_signals(erase_when_signalled);
  }();
  (void)registered;
}

// Registered at program start, so that the line is erased before anything that a later
// action writes on such a signal.
[[maybe_unused]] const bool taken_at_start = (erase_when_signalled_once(), state().enabled);

void report(const ChannelProgress& progress) {
  const auto& s = state();
  if (s.enabled && s.forward != nullptr) s.forward(progress);
}

// "1 min 10 s", "14 s": whole seconds, rounded down or up.
std::string duration_text(double seconds, double (*round)(double)) {
  const long whole = static_cast<long>(round(std::max(0.0, seconds)));
  if (whole < 60) return fmt::format("{} s", whole);
  return fmt::format("{} min {} s", whole / 60, whole % 60);
}

}  // namespace

void forward_progress(ProgressForward to) { state().forward = to; }

void show_preparing() {
  ChannelProgress progress;
  progress.phase = ChannelProgress::Phase::preparing;
  report(progress);
}

void show_solver_progress(double seconds, std::optional<double> best_objective, std::optional<double> gap) {
  report({.phase = ChannelProgress::Phase::solving, .seconds = seconds, .best_objective = best_objective, .gap = gap});
}

void show_kept_plan(std::optional<double> objective) {
  ChannelProgress progress;
  progress.phase = ChannelProgress::Phase::ended;
  progress.best_objective = objective;
  report(progress);
}

void show_diagnosing() {
  ChannelProgress progress;
  progress.phase = ChannelProgress::Phase::diagnosing;
  report(progress);
}

bool progress_is_drawn() { return state().enabled; }

void draw_progress(const std::string& text) {
  auto& s = state();
  if (!s.enabled) return;
  const std::string line = fmt::format("{}{}\x1b[K", erase_line, text);
  write_raw(line.data(), line.size());
  s.shown = true;
  line_shown_for_signal = 1;
}

void clear_progress() {
  auto& s = state();
  if (!s.shown) return;
  write_raw(erase_line, sizeof erase_line - 1);
  s.shown = false;
  line_shown_for_signal = 0;
}

std::string channel_progress_text(const std::string& tv, const ChannelProgress& progress) {
  switch (progress.phase) {
    case ChannelProgress::Phase::building:
    case ChannelProgress::Phase::preparing:
      return tv + " preparing";
    case ChannelProgress::Phase::diagnosing:
      return tv + " finding why there is no plan";
    case ChannelProgress::Phase::ended:
      return progress.best_objective ? fmt::format("{} keeps {}", tv, grouped_amount(*progress.best_objective))
                                     : tv + " has no plan";
    case ChannelProgress::Phase::solving:
      break;
  }
  std::string text = fmt::format("{} {:.0f} s", tv, std::floor(progress.seconds));
  text += progress.best_objective ? fmt::format(" best {}", grouped_amount(*progress.best_objective))
                                  : std::string(" no plan yet");
  // Rounded up to a hundredth of a percent: 5.001 % reads 5.01 %, never 5.00 %.
  if (progress.gap)
    text += fmt::format(" gap {:.2f} %", std::max(0.0, std::ceil(*progress.gap * 10'000.0 - 1e-9)) / 100.0);
  return text;
}

std::string run_progress_text(const RunProgress& run) {
  std::string text =
      fmt::format("{}/{} done  {}, at most {} left", run.done, run.count, duration_text(run.seconds, std::floor),
                  duration_text(run.most_seconds_left, std::ceil));
  for (const std::string& channel : run.running) text += "  |  " + channel;
  return text;
}

}  // namespace spotplan
