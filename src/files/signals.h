// The one owner of the process's signal handlers. On the signals that end a run (SIGINT,
// SIGTERM and SIGHUP) the handler runs what the rest of the program registered (ending the
// solver's processes, erasing the progress line), removes the named temporary file that
// exists at that moment, if any, so that no temporary file of a copy or a save outlives the
// run, and then ends the process by the same signal, as if nothing had been caught. SIGXFSZ
// is ignored, so that a write past the file-size limit fails with EFBIG and the ordinary
// error path (message, clean-up) runs instead of a silent kill.
#pragma once

#include <signal.h>
#include <sys/types.h>

namespace spotplan::files {

// Once, at program start. Signals that are ignored at that moment (nohup, a background job)
// stay ignored.
void install_signal_handlers();

// Sets the handlers of install_signal_handlers again, if it was called. Libraries may put
// handlers of their own in place for a while (the solver's LP code does for SIGINT) and put
// ours back without their flags; every replacement of a file calls this first.
void restore_signal_handlers();

// Something that an ending signal does before the process ends by it. It runs inside the
// signal handler, so it may only do what is async-signal-safe (write, kill, unlink; no
// allocation, no lock, no stream).
using EndingAction = void (*)();

// Registers an action for every ending signal, run in the order registered; registering one
// again changes nothing. Returns false when there is no room left (eight actions in all).
bool at_ending_signals(EndingAction action);

// A child process of the run that an ending signal kills (SIGKILL) before the registered
// actions run, until forgotten once it was reaped. Returns false when there is no room left
// (64 at a time).
bool end_with_run(pid_t pid);
void forget_ended(pid_t pid);

// The name of the temporary file to remove on such a signal, until forgotten; at most one at
// a time. Safe against a signal arriving in between.
void remove_if_signalled(const char* path);
void forget_remove_if_signalled();

// Blocks the ending signals while it lives. A child process forked meanwhile starts with them
// blocked and calls reset_signals_in_child; the parent registers the child (to be ended on
// such a signal) before one can arrive.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t saved_;  // the signal mask before
};

// In a child process just forked, which is no run of its own: the default action on the
// ending signals and SIGQUIT (those ignored stay ignored), so that a terminal's Ctrl-C ends
// it as it ends the run, and the ending signals unblocked.
void reset_signals_in_child();

}  // namespace spotplan::files
