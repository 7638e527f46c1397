#include "runlog/log.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <utility>

#include "files/file_io.h"
#include "files/regular_file.h"
#include "runlog/progress.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

std::string name_from_local_clock() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return fmt::format("log_{:%Y_%m_%d_%H_%M_%S}.txt", local);
}

// Fixed at program start, before main runs.
std::string& current_log_file_name() {
  static std::string name = name_from_local_clock();
  return name;
}
[[maybe_unused]] const std::string& fixed_at_start = current_log_file_name();

// Taken at program start: the solver binding points standard output elsewhere while CBC runs.
const bool standard_output_is_terminal = ::isatty(STDOUT_FILENO) == 1;
int warnings_logged = 0;
bool log_failure_ends_run = true;
std::string log_failure;  // once set, no further line is tried
bool capturing = false;
CapturedLines captured;

void keep(CapturedLine::To to, const std::string& message) { captured.lines.push_back({to, message}); }

void write_line(std::FILE* stream, const std::string& message) {
  if (capturing) return keep(CapturedLine::To::error_stream, message);
  clear_progress();
  const std::string shown = shown_message(message);
  std::fwrite(shown.data(), 1, shown.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// Appends one line with one write of an unbuffered descriptor, so that the reason of a
// failure is that of the very call that failed ("No space left on device"), and ends the
// run when the log file cannot be written. The file is opened for each line, and never
// through a link, nor when it is not a regular file: whatever stands under its name when
// the line is written must not lead it out of the folder or make the run wait.
void append_to_log_file(const std::string& message) {
  if (capturing) return keep(CapturedLine::To::log_file, message);
  if (!log_failure.empty()) return;
  const std::string line = shown_message(message) + '\n';
  files::InputFile log = files::open_regular_file_to_append(current_log_file_name());
  std::string reason = log.reason();
  if (log) {
    const int fd = log.fd.release();
    int error = files::write_all(fd, line.data(), line.size());
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) reason = std::strerror(error);
  }
  if (!reason.empty()) {
    const std::string failure = fmt::format("cannot write the log file {}: {}", current_log_file_name(), reason);
    if (!log_failure_ends_run) {
      log_failure = failure;
      return;
    }
    std::cout.flush();
    write_line(stderr, "Error: " + failure);
    throw RunAborted{};
  }
}

}  // namespace

const std::string& log_file_name() { return current_log_file_name(); }

void set_log_file_name(const std::string& name) { current_log_file_name() = name; }

void continue_without_log_file() { log_failure_ends_run = false; }

const std::string& log_write_failure() { return log_failure; }

void log_console_only(const std::string& message) {
  if (capturing) return keep(CapturedLine::To::console, message);
  clear_progress();
  std::cout << shown_message(message) << '\n';
  std::cout.flush();
}

bool console_is_terminal() { return standard_output_is_terminal; }

void log_file_only(const std::string& message) { append_to_log_file(message); }

void log_all(const std::string& message) {
  log_console_only(message);
  log_file_only(message);
}

void log_warning(const std::string& message) {
  ++warnings_logged;
  if (capturing) ++captured.warnings;
  log_all("Warning: " + message);
}

int warning_count() { return warnings_logged; }

void log_error(const std::string& message) {
  log_all("Error: " + message);
  throw RunAborted{};
}

void fail(const std::string& message) {
  std::cout.flush();
  const std::string line = "Error: " + message;
  write_line(stderr, line);
  append_to_log_file(line);
  throw RunAborted{};
}

void fail_error_stream_only(const std::string& message) {
  std::cout.flush();
  write_line(stderr, message);
  throw RunAborted{};
}

std::string sepline() { return std::string(35, '-'); }

void capture_lines() { capturing = true; }

CapturedLines take_captured_lines() { return std::exchange(captured, {}); }

void write_captured_lines(const CapturedLines& lines) {
  for (const CapturedLine& line : lines.lines) {
    switch (line.to) {
      case CapturedLine::To::console:
        log_console_only(line.text);
        break;
      case CapturedLine::To::error_stream:
        std::cout.flush();
        write_line(stderr, line.text);
        break;
      case CapturedLine::To::log_file:
        append_to_log_file(line.text);
        break;
    }
  }
  warnings_logged += lines.warnings;
}

}  // namespace spotplan
