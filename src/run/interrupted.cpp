#include "run/interrupted.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include "files/signals.h"
#include "run/campaign_folder.h"
#include "runlog/log.h"

namespace spotplan {
namespace {

// Read by the signal handler: written only while `armed` is 0.
volatile std::sig_atomic_t armed = 0;
char line[256];
std::size_t line_size = 0;
char log_path[4096];

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void tell() {
  if (armed == 0) return;
  write_all(STDOUT_FILENO, line, line_size);
  const int fd = ::open(log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  write_all(fd, line, line_size);
  ::close(fd);
}

void copy_text(char* to, std::size_t room, const std::string& text) {
  const std::size_t size = std::min(text.size(), room - 1);
  std::memcpy(to, text.data(), size);
  to[size] = '\0';
}

}  // namespace

std::string interrupted_message(bool earlier_plan_out) {
  return std::string("Interrupted: nothing was saved; ") +
         (earlier_plan_out ? std::string(plan_out_file) + " is still the plan of the earlier run"
                           : std::string("there is no ") + plan_out_file + " yet");
}

void tell_when_signalled(bool earlier_plan_out) {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::string text = interrupted_message(earlier_plan_out) + '\n';
  copy_text(line, sizeof line, text);
  line_size = std::strlen(line);
  copy_text(log_path, sizeof log_path, log_file_name());
  static const bool registered = files::at_ending_signals(tell);
  (void)registered;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  armed = 1;
}

void forget_when_signalled() {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace spotplan
