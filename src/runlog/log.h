// The run log: every message goes to the console, the run's log file, or both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spotplan {

// Thrown once a message that ends the run has been written; only main catches it and
// turns it into exit status 1. Deliberately not a std::exception, so that no generic
// handler can swallow it.
struct RunAborted {
  int exit_status = 1;
};

// "log_" + local start time "%Y_%m_%d_%H_%M_%S" + ".txt", fixed at program start.
const std::string& log_file_name();
// Tests point the log elsewhere; the program never calls this.
void set_log_file_name(const std::string& name);

// A check may run in a folder it cannot write in: there a log file that cannot be written
// does not end the run; it is left out, and log_write_failure says why. A run that plans
// writes its files there and keeps the default, failing at the first line it cannot log.
void continue_without_log_file();
// Why the log file could not be written when the run went on without it; "" otherwise.
const std::string& log_write_failure();

void log_console_only(const std::string& message);
// Whether standard output was a terminal at program start: lines meant for a person
// reading along, not for a script reading the output, are printed only then.
bool console_is_terminal();
void log_file_only(const std::string& message);
void log_all(const std::string& message);
void log_warning(const std::string& message);
// How many warnings the run has logged so far.
int warning_count();
// Writes "Error: " + message to the console and the log file, then ends the run.
[[noreturn]] void log_error(const std::string& message);
// For failures that no planner message names (a missing file, a bad config.json member):
// "Error: " + message on the error stream and in the log file, then ends the run.
[[noreturn]] void fail(const std::string& message);
// The message on the error stream only, nothing in the log file, then ends the run.
[[noreturn]] void fail_error_stream_only(const std::string& message);

std::string sepline();

// A channel planned in a process of its own keeps what it would write, in order, and the
// run writes it when the channel's turn comes, so that the console and the log file read as
// if the channels had been planned one after another.
struct CapturedLine {
  enum class To : std::uint8_t { console, error_stream, log_file };
  To to = To::console;
  std::string text;
  bool operator==(const CapturedLine&) const = default;
};
struct CapturedLines {
  std::vector<CapturedLine> lines;
  int warnings = 0;  // of the lines, how many were warnings
  bool operator==(const CapturedLines&) const = default;
};
// From now on every line of this process is kept instead of written.
void capture_lines();
// The lines kept so far, which are then forgotten.
CapturedLines take_captured_lines();
// Writes the lines where they were meant to go, and counts their warnings.
void write_captured_lines(const CapturedLines& captured);

}  // namespace spotplan
