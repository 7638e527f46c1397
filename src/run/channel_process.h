// One channel planned in a child process of the run, forked once every input was read, so
// that it has the brief and the show lists as the run has them. What the channel would write
// is kept in the child (runlog's capture) and comes back with its result; its progress
// reports come as they happen. Several run side by side; the run writes their lines in the
// channels' order.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "run/channel_wire.h"

namespace spotplan {

class ChannelProcess {
 public:
  // Runs `plan` in a child process. A RunAborted that it throws becomes the result's
  // ended_run_with, any other exception the usual unexpected stop. A child that cannot be
  // started has ended at once, without a result.
  explicit ChannelProcess(const std::function<ChannelResult()>& plan);
  // A child still running is killed and reaped.
  ~ChannelProcess();
  ChannelProcess(const ChannelProcess&) = delete;
  ChannelProcess& operator=(const ChannelProcess&) = delete;

  // The descriptor to poll while the child runs; -1 once it has ended.
  int fd() const { return fd_; }
  // Takes what the child has sent without waiting, passing its progress reports on; true
  // once the child has ended.
  bool take(const std::function<void(const ChannelProgress&)>& on_progress);
  // Once ended: the channel's result, or none, and then why_none says why.
  std::optional<ChannelResult>& result() { return result_; }
  const std::string& why_none() const { return why_none_; }

 private:
  void finish(const std::string& broken);

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string bytes_;
  std::optional<ChannelResult> result_;
  std::string why_none_;
};

}  // namespace spotplan
