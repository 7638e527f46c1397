#include "placement/search_start.h"

#include <cmath>

#include "placement/relaxation.h"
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

}  // namespace spotplan
