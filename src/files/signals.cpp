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

// Read by the handler, filled in order and never emptied.
constexpr std::size_t most_actions = 8;
std::atomic<EndingAction> actions[most_actions];
static_assert(std::atomic<EndingAction>::is_always_lock_free);

// The children that end with the run, read by the handler without a lock.
std::atomic<pid_t> children[64];
static_assert(std::atomic<pid_t>::is_always_lock_free);

// Read by the handler: the name is written only while `armed` is 0.
volatile std::sig_atomic_t armed = 0;
char path_to_remove[4096];

extern "C" void end_by_signal(int signal_number) {
  for (const std::atomic<pid_t>& slot : children) {
    if (const pid_t pid = slot.load(); pid > 0) ::kill(pid, SIGKILL);
  }
  for (const std::atomic<EndingAction>& slot : actions) {
    if (const EndingAction action = slot.load()) action();
  }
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
  action.sa_handler = end_by_signal;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

bool ignored(int signal_number) {
  struct sigaction current {};
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : ending_signals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void install_signal_handlers() {
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) handled[i] = !ignored(ending_signals[i]);
  installed = true;
  restore_signal_handlers();
}

void restore_signal_handlers() {
  if (!installed) return;
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    if (handled[i]) set_handler(ending_signals[i]);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool at_ending_signals(EndingAction action) {
  for (std::atomic<EndingAction>& slot : actions) {
    EndingAction empty = nullptr;
    if (slot.compare_exchange_strong(empty, action) || empty == action) return true;
  }
  return false;
}

bool end_with_run(pid_t pid) {
  for (std::atomic<pid_t>& slot : children) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return true;
  }
  return false;
}

void forget_ended(pid_t pid) {
  for (std::atomic<pid_t>& slot : children) {
    pid_t expected = pid;
    if (slot.compare_exchange_strong(expected, 0)) return;
  }
}

void remove_if_signalled(const char* path) {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t length = std::min(std::strlen(path), sizeof path_to_remove - 1);
  std::memcpy(path_to_remove, path, length);
  path_to_remove[length] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  armed = length == std::strlen(path) ? 1 : 0;
}

void forget_remove_if_signalled() {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t set = ending_set();
  ::sigprocmask(SIG_BLOCK, &set, &saved_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

void reset_signals_in_child() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (ignored(signal_number)) continue;
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
  }
  const sigset_t set = ending_set();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace spotplan::files
