#include "runlog/progress.h"

#include "runlog/number_text.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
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
  std::string tv;
  int position = 0;
  int count = 0;
  std::chrono::steady_clock::time_point last_draw{};
  bool draw_next = false;  // the next report is drawn whenever it comes
};

ProgressState& state() {
  static ProgressState s;
  return s;
}
[[maybe_unused]] const bool taken_at_start = state().enabled;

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

void draw(const std::string& text) {
  auto& s = state();
  s.last_draw = std::chrono::steady_clock::now();
  erase_when_signalled_once();
  const std::string line = fmt::format("{}{}\x1b[K", erase_line, text);
  write_raw(line.data(), line.size());
  s.shown = true;
  line_shown_for_signal = 1;
}

}  // namespace

void set_progress_channel(const std::string& tv, int position, int count) {
  auto& s = state();
  s.tv = tv;
  s.position = position;
  s.count = count;
  s.last_draw = {};
}

std::string preparing_text(const std::string& tv, int position, int count) {
  return fmt::format("{} ({}/{})  preparing", tv, position, count);
}

std::string diagnosing_text(const std::string& tv, int position, int count) {
  return fmt::format("{} ({}/{})  finding why there is no plan", tv, position, count);
}

std::string progress_text(const std::string& tv, int position, int count, double seconds,
                          std::optional<double> best_objective, std::optional<double> gap) {
  std::string text = fmt::format("{} ({}/{})  {:.0f} s", tv, position, count, std::floor(seconds));
  text += best_objective ? fmt::format("  best {}", grouped_amount(*best_objective)) : std::string("  no plan yet");
  if (gap) text += fmt::format("  gap {:.1f} %", *gap * 100.0);
  return text;
}

void show_preparing() {
  auto& s = state();
  if (!s.enabled || s.count == 0) return;
  draw(preparing_text(s.tv, s.position, s.count));
  s.draw_next = true;
}

void show_diagnosing() {
  auto& s = state();
  if (!s.enabled || s.count == 0) return;
  draw(diagnosing_text(s.tv, s.position, s.count));
}

void show_solver_progress(double seconds, std::optional<double> best_objective, std::optional<double> gap) {
  auto& s = state();
  if (!s.enabled || s.count == 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (s.shown && !s.draw_next && now - s.last_draw < std::chrono::milliseconds(250)) return;
  s.draw_next = false;
  draw(progress_text(s.tv, s.position, s.count, seconds, best_objective, gap));
}

void clear_progress() {
  auto& s = state();
  if (!s.shown) return;
  write_raw(erase_line, sizeof erase_line - 1);
  s.shown = false;
  line_shown_for_signal = 0;
}

}  // namespace spotplan
