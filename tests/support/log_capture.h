// The one way the tests capture the run log: LogCapture points it at a file of a fresh
// folder for as long as it lives and reads it back; capture_run also captures both console
// streams of a piece of code and tells whether it ended the run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runlog/log.h"
#include "support/temp_dir.h"

namespace spotplan::testing {

class LogCapture {
 public:
  LogCapture() : saved_(log_file_name()) { set_log_file_name((dir_ / "log.txt").string()); }
  ~LogCapture() { set_log_file_name(saved_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return read_file(dir_ / "log.txt"); }
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
  // The messages logged with the prefix (the prefix removed), in order.
  std::vector<std::string> with_prefix(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const std::string& line : lines()) {
      if (line.rfind(prefix, 0) == 0) result.push_back(line.substr(prefix.size()));
    }
    return result;
  }
  std::vector<std::string> warnings() const { return with_prefix("Warning: "); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string saved_;
};

// The message of the error that ends the run inside f, without "Error: "; a test failure
// and the empty text when f returns or ends without such a message.
template <class F>
std::string error_message(const LogCapture& log, F&& f) {
  try {
    f();
  } catch (const RunAborted&) {
    const auto errors = log.with_prefix("Error: ");
    if (!errors.empty()) return errors.back();
    ADD_FAILURE() << "the run ended without an error message in the log";
    return "";
  }
  ADD_FAILURE() << "the run was not ended";
  return "";
}

struct CapturedRun {
  bool aborted = false;  // the code ended the run (RunAborted)
  std::string out;       // standard output
  std::string err;       // error stream
  std::string log;       // the log file
};

inline CapturedRun capture_run(const std::function<void()>& code) {
  const LogCapture log;
  CapturedRun run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  try {
    code();
  } catch (const RunAborted&) {
    run.aborted = true;
  }
  run.out = ::testing::internal::GetCapturedStdout();
  run.err = ::testing::internal::GetCapturedStderr();
  run.log = log.text();
  return run;
}

}  // namespace spotplan::testing
