#include "run/side_by_side.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <queue>

#include "run/channel_process.h"
#include "runlog/progress.h"

namespace spotplan {
namespace {

using Clock = std::chrono::steady_clock;

// The progress line is redrawn at most this often, and at least once a second for its clock.
constexpr auto redraw_interval = std::chrono::milliseconds(250);

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Running {
  std::unique_ptr<ChannelProcess> process;
  ChannelProgress progress;
  std::optional<Clock::time_point> prepared_from;  // its first report: its clock has started
};

// A report keeps the best plan shown before, when the search that sends it (a retry, a
// second look) has none of its own yet: the channel keeps that plan in any case.
void take_report(Running& running, const ChannelProgress& report) {
  if (!running.prepared_from) running.prepared_from = Clock::now();
  const std::optional<double> best = running.progress.best_objective;
  const std::optional<double> gap = running.progress.gap;
  running.progress = report;
  // The plan that a channel keeps is the one it says it keeps, even none.
  if (!report.best_objective && best && report.phase != ChannelProgress::Phase::ended) {
    running.progress.best_objective = best;
    running.progress.gap = gap;
  }
}

}  // namespace

double most_seconds_left(const std::vector<std::optional<double>>& spent, std::size_t waiting, int at_once,
                         double most_seconds) {
  // Each process free after what its channel has left; each waiting channel goes to the one
  // free first.
  std::priority_queue<double, std::vector<double>, std::greater<>> free_after;
  for (const std::optional<double>& s : spent) free_after.push(std::max(0.0, most_seconds - s.value_or(0.0)));
  while (free_after.size() < static_cast<std::size_t>(std::max(at_once, 1))) free_after.push(0.0);
  for (std::size_t n = 0; n < waiting; ++n) {
    const double free = free_after.top();
    free_after.pop();
    free_after.push(free + most_seconds);
  }
  double last = 0.0;
  while (!free_after.empty()) {
    last = std::max(last, free_after.top());
    free_after.pop();
  }
  return last;
}

void plan_side_by_side(const std::vector<ChannelJob>& jobs, int at_once, double most_seconds,
                       const std::function<void(std::size_t job, ChannelEnd end)>& take) {
  const Clock::time_point start = Clock::now();
  std::map<std::size_t, Running> running;   // by job, in the jobs' order
  std::map<std::size_t, ChannelEnd> ended;  // not yet taken
  std::size_t next_to_start = 0;
  std::size_t next_to_take = 0;
  Clock::time_point last_draw{};
  bool changed = true;

  const auto draw = [&] {
    if (!progress_is_drawn()) return;
    RunProgress line;
    line.done = static_cast<int>(next_to_take + ended.size());
    line.count = static_cast<int>(jobs.size());
    line.seconds = seconds_since(start);
    std::vector<std::optional<double>> spent;
    for (const auto& [job, r] : running) {
      line.running.push_back(channel_progress_text(jobs[job].tv, r.progress));
      spent.push_back(r.prepared_from ? std::optional<double>(seconds_since(*r.prepared_from)) : std::nullopt);
    }
    line.most_seconds_left = most_seconds_left(spent, jobs.size() - next_to_start, at_once, most_seconds);
    draw_progress(run_progress_text(line));
    last_draw = Clock::now();
    changed = false;
  };

  while (next_to_take < jobs.size()) {
    while (running.size() < static_cast<std::size_t>(std::max(at_once, 1)) && next_to_start < jobs.size()) {
      running[next_to_start].process = std::make_unique<ChannelProcess>(jobs[next_to_start].plan);
      ++next_to_start;
      changed = true;
    }
    std::vector<pollfd> fds;
    for (const auto& [job, r] : running) {
      if (r.process->fd() >= 0) fds.push_back({r.process->fd(), POLLIN, 0});
    }
    if (!fds.empty()) {
      const int wait_ms =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(redraw_interval).count());
      ::poll(fds.data(), fds.size(), wait_ms);
    }
    for (auto it = running.begin(); it != running.end();) {
      Running& r = it->second;
      const bool done = r.process->take([&](const ChannelProgress& report) {
        const bool new_phase = report.phase != r.progress.phase;
        take_report(r, report);
        changed = true;
        // A channel's new phase is shown at once, even one that ends a moment later.
        if (new_phase) draw();
      });
      if (!done) {
        ++it;
        continue;
      }
      ended[it->first] = {std::move(r.process->result()), r.process->why_none()};
      it = running.erase(it);
      changed = true;
    }
    while (!ended.empty() && ended.begin()->first == next_to_take) {
      ChannelEnd end = std::move(ended.begin()->second);
      ended.erase(ended.begin());
      take(next_to_take++, std::move(end));
    }
    if (changed || Clock::now() - last_draw >= std::chrono::seconds(1)) {
      if (Clock::now() - last_draw >= redraw_interval) draw();
    }
  }
}

}  // namespace spotplan
