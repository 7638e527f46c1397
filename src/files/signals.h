// What the process does on the signals that end it, so that no temporary file of a copy or a
// save outlives the run: SIGINT, SIGTERM and SIGHUP remove the named temporary file that
// exists at that moment, if any, and then end the process by the same signal, as if nothing
// had been caught. SIGXFSZ is ignored, so that a write past the file-size limit fails with
// EFBIG and the ordinary error path (message, clean-up) runs instead of a silent kill.
#pragma once

namespace spotplan::files {

// Once, at program start. Signals that are ignored at that moment (nohup, a background job)
// stay ignored.
void install_signal_handlers();

// Sets the handlers of install_signal_handlers again, if it was called. Libraries may put
// handlers of their own in place for a while (the solver's LP code does for SIGINT) and put
// ours back without their flags; every replacement of a file calls this first.
void restore_signal_handlers();

// The name of the temporary file to remove on such a signal, until forgotten; at most one at
// a time. Safe against a signal arriving in between.
void remove_on_signal(const char* path);
void forget_remove_on_signal();

}  // namespace spotplan::files
