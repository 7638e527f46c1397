// Planning one channel: its integer programme, solved by CBC, turned into labels.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "lp/solver_types.h"
#include "placement/channel_limits.h"

namespace spotplan {

struct ChannelPlan {
  LabelMatrix label_mat;
  lp::Status status = lp::Status::undefined;
  // For a channel without a plan: why, one line for each rule that must change, as its
  // warnings tell it after the channel's name.
  std::vector<std::string> why_no_plan;
};

// Builds and solves the channel's model within its limits, writes its log lines and
// console status line.
ChannelPlan plan_channel(const std::string& tv, const BriefInfo& brief, const std::vector<ShowInfo>& shows_info,
                         const ChannelLimits& limits);

}  // namespace spotplan
