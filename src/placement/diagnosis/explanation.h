// A diagnosis told in the planner's words: for each family of the set, what it asks, what
// the channel's other rules allow, and the least change that would make a plan possible,
// naming the brief's fields by their configuration keys.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"

namespace spotplan::diagnosis {

struct Told {
  std::string sentence;              // one console warning
  std::vector<std::string> details;  // further lines for the log: the airings, spots or shows concerned
};

struct Explanation {
  std::string heading;  // the first line of the log's block, naming the channel
  std::vector<Told> told;
};

Explanation explain(const Diagnosis& d, const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                    const std::vector<ShowInfo>& shows);

}  // namespace spotplan::diagnosis
