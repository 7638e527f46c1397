#include "placement/channel_search.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "lp/relaxation.h"
#include "placement/start_plan/start_plan.h"

namespace spotplan {
namespace {

// CBC ended on the offered start plan itself, though it lies well above the bound.
bool wants_second_look(const ChannelModel& cm, const PreparedStart& start, bool offered, const StandingPlan& plan,
                       const StartUse& use) {
  if (!offered || !start.bounded || plan.values.empty()) return false;
  const double scale = std::max(std::fabs(start.bound), 1e-9);
  if ((start.plan_objective - start.bound) / scale <= use.second_look_above) return false;
  return lp::evaluate(cm.model.objective, plan.values) >= start.plan_objective - 1e-9 * scale;
}

}  // namespace

PreparedStart prepare_start(const ChannelModel& cm, double relaxation_seconds, double margin,
                            const start::Deadline& deadline) {
  PreparedStart start;
  const double seconds = std::min(relaxation_seconds, deadline.seconds_left());
  if (seconds <= 0.0) return start;
  const lp::RelaxationOutcome relaxed = lp::solve_relaxation(cm.model, seconds);
  // The rows leave no room, even for fractions: no plan. A relaxation given up for its time
  // or failed still leaves the start plan, built without its guide and never offered: it
  // stands should CBC find none, as on a loaded machine that leaves CBC little time.
  if (relaxed.infeasible) return start;
  start.bounded = relaxed.optimal;
  start.bound = relaxed.objective;
  std::vector<double> plan = start_plan(cm, relaxed.values, deadline);
  if (plan.empty()) return start;
  start.built = true;
  start.plan_objective = lp::evaluate(cm.model.objective, plan);
  start.offered = start.bounded && start.plan_objective - start.bound <= margin * std::fabs(start.bound);
  start.values = std::move(plan);
  return start;
}

ChannelSearch search_channel(const ChannelModel& cm, const std::string& tv, const ChannelClock& clock,
                             const ChannelLimits& limits, lp::SolverOptions options, const StartUse& use,
                             const CbcCall& cbc) {
  ChannelSearch search;
  search.start = prepare_start(cm, limits.relaxation_seconds, use.offer_margin, clock.preparation_deadline());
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
  if (!search.plan.failure.empty()) {
    std::string line = fmt::format("CBC failed on TV {}: {}.", tv, search.plan.failure);
    if (lp::is_success(search.plan.status)) {
      line += search.plan.values == search.start.values ? " The start plan" : " Its plan";
      line += ", which keeps every rule, was kept (Integer Feasible).";
    }
    search.failures.push_back(std::move(line));
  }
  return search;
}

}  // namespace spotplan
