// Runs a piece of planner code with the run log pointed at a fresh file and both console
// streams captured, and tells what reached each destination and whether the run ended.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runlog/log.h"
#include "support/temp_dir.h"

namespace spotplan::testing {

struct CapturedRun {
  bool aborted = false;  // the code ended the run (RunAborted)
  std::string out;       // standard output
  std::string err;       // error stream
  std::string log;       // the log file
};

inline CapturedRun capture_run(const std::function<void()>& code) {
  TempDir dir;
  const auto log_path = dir / "log.txt";
  const std::string previous = log_file_name();
  set_log_file_name(log_path.string());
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
  run.log = read_file(log_path);
  set_log_file_name(previous);
  return run;
}

}  // namespace spotplan::testing
