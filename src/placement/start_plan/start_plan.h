// A first plan for CBC, built in a fraction of a second: preselections, then the cheapest
// GRPs within the budget window and every cap, repaired for the affinity and GRP targets,
// then lowered on the objective by exchanging airings, with random kicks out of local
// optima. With the relaxation's values at hand, the fills that follow them come first, and
// a plan still more than 1 % above the relaxation's bound sends the search off again from
// the next best fills.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"

namespace spotplan {

// One value per variable of the channel's model, the deviation, count and maximum
// variables set to match the placements; empty when no plan meeting every row of the
// model was found.
// `relaxed`, when not empty, holds the values of the model's relaxation: the placements it
// takes most of are tried first.
std::vector<double> start_plan(const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                               const std::vector<ShowInfo>& shows_info, const std::vector<double>& relaxed = {});

}  // namespace spotplan
