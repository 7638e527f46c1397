#include "files/signals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace spotplan::files {
namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
// Which of them install_signal_handlers took over (those not ignored at program start).
bool handled[std::size(ending_signals)] = {};
bool installed = false;

// Read by the handler: the name is written only while `armed` is 0.
volatile std::sig_atomic_t armed = 0;
char path_to_remove[4096];

extern "C" void remove_and_end(int signal_number) {
  if (armed != 0) ::unlink(path_to_remove);
  // Back to the default action, then the same signal again: it is delivered as soon as the
  // handler returns and ends the process with the signal's status.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);
}

void set_handler(int signal_number) {
  struct sigaction action {};
  action.sa_handler = remove_and_end;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    struct sigaction current {};
    handled[i] = ::sigaction(ending_signals[i], nullptr, &current) == 0 && current.sa_handler != SIG_IGN;
  }
  installed = true;
  restore_signal_handlers();
}

void restore_signal_handlers() {
  if (!installed) return;
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    if (handled[i]) set_handler(ending_signals[i]);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

void remove_on_signal(const char* path) {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t length = std::min(std::strlen(path), sizeof path_to_remove - 1);
  std::memcpy(path_to_remove, path, length);
  path_to_remove[length] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  armed = length == std::strlen(path) ? 1 : 0;
}

void forget_remove_on_signal() {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace spotplan::files
