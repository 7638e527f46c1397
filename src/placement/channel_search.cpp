#include "placement/channel_search.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "lp/relaxation.h"
#include "placement/start_plan/start_plan.h"

namespace spotplan {
namespace {

// The channel's time limit, from the start of its preparation.
class ChannelClock {
 public:
  explicit ChannelClock(const ChannelLimits& limits)
      : seconds_(limits.search.seconds), shortest_(limits.shortest_search), start_(std::chrono::steady_clock::now()) {}
  double left() const {
    const double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return std::max(shortest_, seconds_ - used);
  }
  bool has_time_for_a_search() const { return left() > shortest_; }

 private:
  double seconds_;
  double shortest_;
  std::chrono::steady_clock::time_point start_;
};

// CBC ended on the offered start plan itself, though it lies well above the bound.
bool wants_second_look(const ChannelModel& cm, const PreparedStart& start, bool offered, const StandingPlan& plan,
                       const StartUse& use) {
  if (!offered || !start.bounded || plan.values.empty()) return false;
  const double scale = std::max(std::fabs(start.bound), 1e-9);
  if ((start.plan_objective - start.bound) / scale <= use.second_look_above) return false;
  return lp::evaluate(cm.model.objective, plan.values) >= start.plan_objective - 1e-9 * scale;
}

}  // namespace

PreparedStart prepare_start(const ChannelModel& cm, double relaxation_seconds, double margin) {
  PreparedStart start;
  const lp::RelaxationOutcome relaxed = lp::solve_relaxation(cm.model, relaxation_seconds);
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

ChannelSearch search_channel(const ChannelModel& cm, const std::string& tv, const ChannelLimits& limits,
                             lp::SolverOptions options, const StartUse& use, const CbcCall& cbc) {
  ChannelSearch search;
  // The channel's time limit holds for its preparation and every call of CBC together.
  const ChannelClock clock(limits);
  search.start = prepare_start(cm, limits.relaxation_seconds, use.offer_margin);
  options.start_values = search.start.values;
  options.offer_start = options.offer_start && search.start.offered;
  const bool offered = options.offer_start;
  lp::Limits call_limits = limits.search;
  call_limits.seconds = clock.left();
  SearchCalls calls{cbc(cm.model, call_limits, options), {}, {}};
  search.plan = standing_plan(cm.model, search.start.values, offered, calls);
  // Not offered again, but kept should the search end before CBC finds a cheaper plan.
  options.offer_start = false;
  if (search.plan.failure.empty() && wants_second_look(cm, search.start, offered, search.plan, use) &&
      clock.has_time_for_a_search()) {
    search.second_look = true;
    lp::Limits look = limits.second_look;
    look.seconds = std::min(look.seconds, clock.left());
    calls.second_look = cbc(cm.model, look, options);
    search.plan = standing_plan(cm.model, search.start.values, offered, calls);
    return search;
  }
  if (!search.plan.failure.empty() && offered && !search.start.values.empty()) {
    search.failures.push_back(
        fmt::format("CBC failed on TV {} with the start plan: {}. Solving again without it.", tv, search.plan.failure));
    search.retried = true;
    call_limits.seconds = clock.left();
    calls.retry = cbc(cm.model, call_limits, options);
    search.plan = standing_plan(cm.model, search.start.values, offered, calls);
  }
  if (!search.plan.failure.empty())
    search.failures.push_back(fmt::format("CBC failed on TV {}: {}.", tv, search.plan.failure));
  return search;
}

}  // namespace spotplan
