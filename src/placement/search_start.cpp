#include "placement/search_start.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "placement/relaxation.h"
#include "placement/solver_status.h"
#include "placement/start_plan/start_plan.h"

namespace spotplan {
namespace {

// CBC gets at least this long, however long the channel's preparation took.
constexpr double shortest_search = 1.0;

class ChannelClock {
 public:
  explicit ChannelClock(double seconds) : seconds_(seconds), start_(std::chrono::steady_clock::now()) {}
  double left() const {
    const double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return std::max(shortest_search, seconds_ - used);
  }

 private:
  double seconds_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

SearchStart search_start(const ChannelModel& cm, double margin) {
  SearchStart start;
  const lp::RelaxationOutcome relaxed = lp::solve_relaxation(cm.model);
  // No relaxation, no plan: the rows leave no room, or the solver failed.
  if (!relaxed.optimal) return start;
  start.bounded = true;
  start.bound = relaxed.objective;
  std::vector<double> plan = start_plan(cm, relaxed.values);
  if (plan.empty()) return start;
  start.built = true;
  start.plan_objective = lp::evaluate(cm.model.objective, plan);
  if (start.plan_objective - start.bound <= margin * std::fabs(start.bound)) start.values = std::move(plan);
  return start;
}

ChannelSearch search_channel(const ChannelModel& cm, const std::string& tv, lp::SolverOptions options, double margin,
                             const CbcCall& cbc) {
  ChannelSearch search;
  // The channel's time limit holds for its preparation and every call of CBC together.
  const ChannelClock clock(options.seconds);
  search.start = search_start(cm, margin);
  options.start_values = search.start.values;
  options.seconds = clock.left();
  search.outcome = cbc(cm.model, options);
  std::string cause = lp::failure_cause(cm.model, search.outcome);
  if (!cause.empty() && !options.start_values.empty()) {
    search.failures.push_back(
        fmt::format("CBC failed on TV {} with the start plan: {}. Solving again without it.", tv, cause));
    search.retried = true;
    // Not offered again, but kept should the search be ended before CBC finds a plan.
    options.offer_start = false;
    options.seconds = clock.left();
    search.outcome = cbc(cm.model, options);
    cause = lp::failure_cause(cm.model, search.outcome);
  }
  if (!cause.empty()) search.failures.push_back(fmt::format("CBC failed on TV {}: {}.", tv, cause));
  return search;
}

}  // namespace spotplan
