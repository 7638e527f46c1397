#include "placement/search_start.h"

#include <fmt/format.h>

#include <cmath>

#include "placement/relaxation.h"
#include "placement/solver_status.h"
#include "placement/start_plan.h"

namespace spotplan {

SearchStart search_start(const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                         const std::vector<ShowInfo>& shows_info, double margin) {
  SearchStart start;
  const lp::RelaxationOutcome relaxed = lp::solve_relaxation(cm.model);
  // No relaxation, no plan: the rows leave no room, or the solver failed.
  if (!relaxed.optimal) return start;
  start.bounded = true;
  start.bound = relaxed.objective;
  std::vector<double> plan = start_plan(cm, tv, brief, shows_info, relaxed.values);
  if (plan.empty()) return start;
  start.built = true;
  start.plan_objective = lp::evaluate(cm.model.objective, plan);
  if (start.plan_objective - start.bound <= margin * std::fabs(start.bound)) start.values = std::move(plan);
  return start;
}

ChannelSearch search_channel(const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                             const std::vector<ShowInfo>& shows_info, lp::SolverOptions options, double margin,
                             const CbcCall& cbc) {
  ChannelSearch search;
  search.start = search_start(cm, tv, brief, shows_info, margin);
  options.start_values = search.start.values;
  search.outcome = cbc(cm.model, options);
  std::string cause = lp::failure_cause(cm.model, search.outcome);
  if (!cause.empty() && !options.start_values.empty()) {
    search.failures.push_back(
        fmt::format("CBC failed on TV {} with the start plan: {}. Solving again without it.", tv, cause));
    search.retried = true;
    options.start_values.clear();
    search.outcome = cbc(cm.model, options);
    cause = lp::failure_cause(cm.model, search.outcome);
  }
  if (!cause.empty()) search.failures.push_back(fmt::format("CBC failed on TV {}: {}.", tv, cause));
  return search;
}

}  // namespace spotplan
