// Numbers of a least change that the measuring solve cannot give by itself: for the
// budget window's sides, the client budget nearest to the brief's at which a plan exists
// (the budget moves every row that follows from it: the window, the caps per spot and per
// week); for the affinity target, the highest affinity that a plan reaches, which is a
// ratio and so found by a short series of solves.
#pragma once

#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/attempt.h"
#include "placement/diagnosis/blocking_rules.h"
#include "placement/diagnosis/families.h"

namespace spotplan::diagnosis {

// The solves that refine_least_changes plans for a family of the set.
int refinement_solves(const Family& family);

void refine_least_changes(const ChannelModel& cm, const ChannelFamilies& cf, const TVInfo& tv_info,
                          const std::vector<ShowInfo>& shows, bool integral, const Deadline& deadline, Diagnosis& d);

// TRP divided by GRP of the plan in `values`; nothing for a plan without GRPs.
std::optional<double> plan_affinity(const ChannelModel& cm, const std::vector<ShowInfo>& shows,
                                    const std::vector<double>& values);

}  // namespace spotplan::diagnosis
