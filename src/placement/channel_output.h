// What one channel's planning tells the user: the console status line, the summary
// line of the log file and the matrix of spot labels.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "lp/solver_types.h"
#include "placement/channel_model.h"

namespace spotplan {

struct ChannelFigures {
  double objective = 0.0;
  double buying_cost = 0.0;
  double selling_value = 0.0;
  double pt_grps_diff = 0.0;
  double daily_diff = 0.0;
  double max_grps_per_show = 0.0;
};

// The figures of the plan that `values` describe; without values, those of the empty plan.
ChannelFigures channel_figures(const ChannelModel& cm, const std::vector<double>& values);

// Channel key padded to 15 characters, a tab, "Success" or "Failed".
std::string status_line(const std::string& tv, lp::Status status);
std::string summary_line(const std::string& tv, lp::Status status, const ChannelFigures& figures);

// show_cnt rows of day_cnt labels: the first spot whose value rounds (half to even) to
// 1, or the empty text. Without values every label is empty.
LabelMatrix build_label_mat(const ChannelModel& cm, const std::vector<SpotInfo>& spots,
                            const std::vector<double>& values);

}  // namespace spotplan
