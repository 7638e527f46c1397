#include "run/channel_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "files/signals.h"

namespace spotplan {
namespace {

// In the child: the pipe to the run.
int pipe_to_run = -1;

bool write_all(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

void send_progress(const ChannelProgress& progress) { write_all(pipe_to_run, channel_wire::encode(progress)); }

ChannelResult plan_in_child(const std::function<ChannelResult()>& plan) {
  ChannelResult result;
  try {
    try {
      result = plan();
    } catch (const std::exception& unexpected) {
      // As the run itself would end on it.
      fail(std::string("the run stopped unexpectedly: ") + unexpected.what());
    }
  } catch (const RunAborted& aborted) {
    result.ended_run_with = aborted.exit_status;
  }
  result.lines = take_captured_lines();
  return result;
}

[[noreturn]] void run_child(pid_t run, int fd, const std::function<ChannelResult()>& plan) {
  // The child dies with the run, and takes the default action on the signals that end it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != run) ::_exit(1);
  files::reset_signals_in_child();
  pipe_to_run = fd;
  capture_lines();
  forward_progress(send_progress);
  const ChannelResult result = plan_in_child(plan);
  ::_exit(write_all(fd, channel_wire::encode(result)) ? 0 : 1);
}

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) {
    return fmt::format("its process was ended by signal {} ({})", WTERMSIG(status), strsignal(WTERMSIG(status)));
  }
  if (WIFEXITED(status)) return fmt::format("its process exited with status {}", WEXITSTATUS(status));
  return "its process ended";
}

}  // namespace

ChannelProcess::ChannelProcess(const std::function<ChannelResult()>& plan) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    why_none_ = fmt::format("no pipe to its process: {}", std::strerror(errno));
    return;
  }
  // What the run has written stays the run's: nothing buffered is written twice.
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t run = ::getpid();
  {
    // Registered before an ending signal can come.
    const files::EndingSignalsHeld held;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      run_child(run, fds[1], plan);
    }
    if (pid_ > 0) files::end_with_run(pid_);
  }
  ::close(fds[1]);
  if (pid_ < 0) {
    ::close(fds[0]);
    why_none_ = fmt::format("its process could not be started: {}", std::strerror(errno));
    return;
  }
  fd_ = fds[0];
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

ChannelProcess::~ChannelProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    files::forget_ended(pid_);
  }
  if (fd_ >= 0) ::close(fd_);
}

bool ChannelProcess::take(const std::function<void(const ChannelProgress&)>& on_progress) {
  if (fd_ < 0) return true;
  bool closed = false;  // the child has closed its end: it has ended, or is about to
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      bytes_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      closed = true;
      break;
    } else if (errno != EINTR) {
      break;
    }
  }
  // Progress reports as they come; the result, which comes last, once the pipe is closed.
  while (!bytes_.empty()) {
    channel_wire::Decoded got = channel_wire::decode(bytes_);
    if (got.result != channel_wire::Decoded::Result::whole) break;
    if (auto* progress = std::get_if<ChannelProgress>(&got.message)) {
      if (on_progress) on_progress(*progress);
    } else if (closed) {
      result_ = std::move(std::get<ChannelResult>(got.message));
    } else {
      break;
    }
    bytes_.erase(0, got.used);
  }
  if (closed) finish(bytes_.empty() ? "" : "its process sent a message that is not whole");
  return closed;
}

void ChannelProcess::finish(const std::string& broken) {
  ::close(fd_);
  fd_ = -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  files::forget_ended(pid_);
  pid_ = -1;
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (result_ && clean && broken.empty()) return;
  result_.reset();
  why_none_ = !clean ? how_it_ended(status) : broken.empty() ? "its process sent no result" : broken;
}

}  // namespace spotplan
