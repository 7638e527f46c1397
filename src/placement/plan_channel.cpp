#include "placement/plan_channel.h"

#include "placement/channel_clock.h"
#include "placement/channel_model.h"
#include "placement/channel_output.h"
#include "placement/channel_search.h"
#include "placement/diagnosis/why_no_plan.h"
#include "runlog/log.h"
#include "runlog/progress.h"

namespace spotplan {

ChannelPlan plan_channel(const std::string& tv, const BriefInfo& brief, const std::vector<ShowInfo>& shows_info,
                         const ChannelLimits& limits) {
  // The channel's time runs from here: building its model is part of its preparation.
  const ChannelClock clock(limits);
  const ChannelModel cm = build_channel_model(tv, brief, shows_info);
  // The relaxation and the start plan come before CBC's first report.
  show_preparing();
  lp::SolverOptions options;
  options.on_progress = show_solver_progress;
  // A plan of our own to start from, when it is close to the best possible; CBC decides
  // what to make of it.
  const ChannelSearch search = search_channel(cm, tv, clock, limits, options);
  for (const std::string& line : search.failures) log_file_only(line);
  ChannelPlan result;
  result.status = search.plan.status;
  const std::vector<double>& plan = search.plan.values;
  const ChannelFigures figures = channel_figures(cm, plan);
  show_kept_plan(lp::is_success(result.status) ? std::optional<double>(figures.objective) : std::nullopt);
  log_console_only(status_line(tv, result.status));
  log_file_only(summary_line(tv, result.status, figures));
  if (result.status == lp::Status::undefined) {
    // Not the brief's doing: the rules that block a plan are not looked for.
    log_warning(solver_failed_warning(tv, search.plan.failure));
  } else if (!lp::is_success(result.status)) {
    show_diagnosing();
    result.why_no_plan = diagnosis::tell_why_no_plan(cm, tv, brief, shows_info, {.limits = limits.diagnosis});
  }
  result.label_mat = build_label_mat(cm, brief.spots_info, plan);
  return result;
}

}  // namespace spotplan
