// Tells the planner why a channel has no plan: one warning per rule that must change, on
// the console right after the channel's status line, and a block in the log file after
// its summary line, headed by a line that names the channel.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"

namespace spotplan::diagnosis {

// Returns the warnings' sentences without the channel's name in front, for the report.
std::vector<std::string> tell_why_no_plan(const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                                          const std::vector<ShowInfo>& shows, const DiagnosisOptions& options);

}  // namespace spotplan::diagnosis
