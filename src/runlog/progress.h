// A live progress line on the error stream while a channel is solved. Written only when
// the error stream is a terminal; erased before anything else reaches the console, so
// that the console reads exactly as it does without it. The log file never sees it.
#pragma once

#include <optional>
#include <string>

namespace spotplan {

// Which channel is being solved and its place in the run (3 of 8).
void set_progress_channel(const std::string& tv, int position, int count);

// While the channel is prepared for the solver (the start plan): "tvalpha (3/8)  preparing".
// The solver's first report after it is drawn at once.
void show_preparing();

// While the channel, left without a plan, is searched for the rules that keep it from one:
// "tvalpha (3/8)  finding why there is no plan". Stays until the next console line.
void show_diagnosing();

// Called from the solver's callbacks; redraws the line at most a few times a second.
void show_solver_progress(double seconds, std::optional<double> best_objective, std::optional<double> gap);

// Erases the line if one is shown; called before every console write and at the end of a run.
void clear_progress();

// The text of the line: "tvalpha (3/8)  12 s  best 75,535.34  gap 3.2 %".
std::string progress_text(const std::string& tv, int position, int count, double seconds,
                          std::optional<double> best_objective, std::optional<double> gap);

// The text of the line while the channel is prepared: "tvalpha (3/8)  preparing".
std::string preparing_text(const std::string& tv, int position, int count);

// The text of the line while the channel's rules are searched: "tvalpha (3/8)  finding why
// there is no plan".
std::string diagnosing_text(const std::string& tv, int position, int count);

}  // namespace spotplan
