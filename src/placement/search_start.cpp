#include "placement/search_start.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "lp/relaxation.h"
#include "lp/solver_status.h"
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
  bool has_time_for_a_search() const { return left() > shortest_search; }

 private:
  double seconds_;
  std::chrono::steady_clock::time_point start_;
};

// CBC ended on the offered start plan itself, though it lies well above the bound.
bool wants_second_look(const ChannelModel& cm, const SearchStart& start, const lp::SolverOptions& options,
                       const lp::SolverOutcome& outcome, const StartUse& use) {
  if (!options.offer_start || !start.offered || !start.bounded || outcome.values.empty()) return false;
  const double scale = std::max(std::fabs(start.bound), 1e-9);
  if ((start.plan_objective - start.bound) / scale <= use.second_look_above) return false;
  return lp::evaluate(cm.model.objective, outcome.values) >= start.plan_objective - 1e-9 * scale;
}

// The second look's plan replaces the first only when it is cheaper; the first search's
// bound and status stand, since a cheaper plan lies closer to that bound still.
void take_second_look(const ChannelModel& cm, lp::SolverOptions options, double seconds, const CbcCall& cbc,
                      ChannelSearch& search) {
  search.second_look = true;
  options.offer_start = false;
  options.seconds = seconds;
  const lp::SolverOutcome alone = cbc(cm.model, options);
  if (!lp::failure_cause(cm.model, alone).empty() || alone.values.empty()) return;
  const double first = lp::evaluate(cm.model.objective, search.outcome.values);
  if (lp::evaluate(cm.model.objective, alone.values) >= first) return;
  search.outcome.values = alone.values;
  search.outcome.objective = alone.objective;
  search.outcome.best_bound = std::max(search.outcome.best_bound, alone.best_bound);
}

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
  start.offered = start.plan_objective - start.bound <= margin * std::fabs(start.bound);
  start.values = std::move(plan);
  return start;
}

ChannelSearch search_channel(const ChannelModel& cm, const std::string& tv, lp::SolverOptions options,
                             const StartUse& use, const CbcCall& cbc) {
  ChannelSearch search;
  // The channel's time limit holds for its preparation and every call of CBC together.
  const ChannelClock clock(options.seconds);
  search.start = search_start(cm, use.offer_margin);
  options.start_values = search.start.values;
  options.offer_start = options.offer_start && search.start.offered;
  options.seconds = clock.left();
  search.outcome = cbc(cm.model, options);
  std::string cause = lp::failure_cause(cm.model, search.outcome);
  if (cause.empty() && wants_second_look(cm, search.start, options, search.outcome, use) &&
      clock.has_time_for_a_search()) {
    take_second_look(cm, options, std::min(use.second_look_seconds, clock.left()), cbc, search);
    return search;
  }
  if (!cause.empty() && options.offer_start && !options.start_values.empty()) {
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
