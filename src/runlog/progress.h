// A live progress line on the error stream while a run plans its channels. Written only when
// the error stream is a terminal; erased before anything else reaches the console, so that
// the console reads exactly as it does without it. The log file never sees it.
//
// Each channel is planned in a process of its own, which sends its reports to the run; the
// run draws one line for all the channels: how many are done, the time since the start, at
// most how long the rest takes, and the figures of each channel being planned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace spotplan {

// How far one channel's planning has come.
struct ChannelProgress {
  enum class Phase : std::uint8_t {
    building,    // its model is built: nothing reported yet
    preparing,   // the relaxation and the start plan, on the channel's clock
    solving,     // CBC searches
    ended,       // its search is over: best_objective is the plan that it keeps, if any
    diagnosing,  // left without a plan, the rules that keep it from one are searched
  };
  Phase phase = Phase::building;
  double seconds = 0.0;  // of the search
  std::optional<double> best_objective;
  std::optional<double> gap;
  bool operator==(const ChannelProgress&) const = default;
};

// Where the channel's reports go; without it (the placement's tests) they go nowhere. Set in
// a channel's own process, which sends them to the run.
using ProgressForward = void (*)(const ChannelProgress& report);
void forward_progress(ProgressForward to);

// The channel's reports: the relaxation and the start plan are prepared, the solver's
// figures (at most ten times a second), the plan that the channel keeps (none when it has
// no plan), the search for why there is no plan.
void show_preparing();
void show_solver_progress(double seconds, std::optional<double> best_objective, std::optional<double> gap);
void show_kept_plan(std::optional<double> objective);
void show_diagnosing();

// Whether the run's line is drawn at all: the error stream was a terminal at program start.
bool progress_is_drawn();
// Draws the run's line in place of the one shown.
void draw_progress(const std::string& text);
// Erases the line if one is shown; called before every console write and at the end of a run.
void clear_progress();

// A channel's part of the line: "tvalpha 12 s best 75,535.34 gap 3.21 %", "tvbeta
// preparing", "tvgamma keeps 75,535.34". The gap is rounded up, so that a gap above 5 %
// never reads 5.00 %.
std::string channel_progress_text(const std::string& tv, const ChannelProgress& progress);

struct RunProgress {
  int done = 0;   // channels whose planning has ended
  int count = 0;  // channels to plan
  double seconds = 0.0;
  double most_seconds_left = 0.0;
  std::vector<std::string> running;  // channel_progress_text of each channel being planned
};
// "2/6 done  14 s, at most 1 min 10 s left  |  tvalpha 12 s best 75,535.34 gap 3.21 %  |  tvbeta preparing"
std::string run_progress_text(const RunProgress& run);

}  // namespace spotplan
