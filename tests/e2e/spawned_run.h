// The spotplan binary started as a child process that the test can watch, signal and limit:
// for runs that must end by a signal, under a file-size or an address-space limit, whose
// solver processes are killed, or that would block for ever in a program that gets them
// wrong (a named pipe for an input).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace spotplan::testing {

struct RunEnd {
  bool timed_out = false;  // killed by the test after the time allowed
  int exit_status = -1;    // when it exited
  int signal = 0;          // when a signal ended it
  std::string out;
  std::string err;
};

class SpawnedRun {
 public:
  // Starts the binary in dir with the arguments, with standard output and error going to
  // files outside dir, under the limits given (bytes): RLIMIT_FSIZE, RLIMIT_AS.
  explicit SpawnedRun(const std::filesystem::path& dir, std::optional<rlim_t> file_size_limit = std::nullopt,
                      std::optional<rlim_t> address_space_limit = std::nullopt,
                      const std::vector<std::string>& arguments = {});
  ~SpawnedRun();
  SpawnedRun(const SpawnedRun&) = delete;
  SpawnedRun& operator=(const SpawnedRun&) = delete;

  pid_t pid() const { return pid_; }
  // The first child process of the run (a solver's process), 0 when it has none.
  pid_t first_child() const;
  // Whether the process has not ended yet (an ended one is reaped here).
  bool running();
  // Waits for the end; a run still going after `allowed` is killed and marked timed out.
  RunEnd wait(std::chrono::seconds allowed = std::chrono::seconds(60));
  // Stops the process (SIGSTOP) and waits until it is stopped; false when it ended first.
  bool pause();
  void resume();
  void send(int signal_number) const;

  // Where the descriptors of the running process lead (readlink of /proc/PID/fd/*).
  std::vector<std::string> open_files() const;

 private:
  TempDir outputs_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;  // once ended
};

}  // namespace spotplan::testing
