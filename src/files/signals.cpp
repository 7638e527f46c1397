#include "files/signals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace spotplan::files {
namespace {

// Read by the handler: the name is written only while `armed` is 0.
volatile std::sig_atomic_t armed = 0;
char path_to_remove[4096];

extern "C" void remove_and_end(int signal_number) {
  if (armed != 0) ::unlink(path_to_remove);
  // The handler was reset to the default on entry (SA_RESETHAND): the raised signal is
  // delivered as soon as this returns and ends the process with the signal's status.
  ::raise(signal_number);
}

void handle(int signal_number) {
  struct sigaction current {};
  if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = remove_and_end;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) handle(signal_number);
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
