#include "placement/solve.h"

#include "placement/cbc_binding.h"
#include "placement/channel_model.h"
#include "placement/channel_report.h"
#include "placement/diagnosis/report.h"
#include "placement/search_start.h"
#include "placement/solver_status.h"
#include "runlog/log.h"
#include "runlog/progress.h"

namespace spotplan {

SolveResult solve(const std::string& tv, const BriefInfo& brief, const std::vector<ShowInfo>& shows_info) {
  const ChannelModel cm = build_channel_model(tv, brief, shows_info);
  // The relaxation and the start plan come before CBC's first report.
  report_preparing();
  lp::SolverOptions options;
  options.on_progress = report_solver_progress;
  // A plan of our own to start from, when it is close to the best possible; CBC decides
  // what to make of it.
  const ChannelSearch search = search_channel(cm, tv, options);
  for (const std::string& line : search.failures) log_file_only(line);
  SolveResult result;
  result.status_name = lp::checked_status_name(cm.model, search.outcome);
  const std::vector<double> plan = lp::plan_meeting_every_row(cm.model, search.outcome);
  log_console_only(status_line(tv, result.status_name));
  log_file_only(summary_line(tv, result.status_name, channel_figures(cm, plan)));
  if (!is_success_status(result.status_name)) {
    report_diagnosing();
    result.why_no_plan = diagnosis::report_why_no_plan(cm, tv, brief, shows_info);
  }
  result.label_mat = build_label_mat(cm, brief.spots_info, plan);
  return result;
}

}  // namespace spotplan
