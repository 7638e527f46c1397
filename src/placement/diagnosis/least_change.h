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
#include "placement/diagnosis/single_number_causes.h"

namespace spotplan::diagnosis {

// The solves that refine_least_changes plans for a family of the set.
int refinement_solves(const Family& family);

void refine_least_changes(const ChannelModel& cm, const ChannelFamilies& cf, const TVInfo& tv_info,
                          const std::vector<ShowInfo>& shows, bool integral, const Deadline& deadline, Diagnosis& d);

// The numbers of the families that the bounds found, made exact where a search can in
// `seconds`: the most GRPs, the highest affinity, each with the other families changed and
// from the plan that showed the change enough.
void tighten_bounds(const ChannelModel& cm, const ChannelFamilies& cf, const std::vector<ShowInfo>& shows,
                    const SingleNumberCauses& causes, bool integral, const Deadline& deadline, double seconds,
                    Diagnosis& d);

// The client budget nearest to the brief's at which a plan exists with every other rule
// kept: from the bounds' `reach` when it found a plan, else from a search with the
// budget's rows scaled, each way that the bounds leave open.
std::optional<BudgetAlone> budget_alone(const ChannelModel& cm, const ChannelFamilies& cf,
                                        const std::optional<BudgetReach>& reach, bool integral,
                                        const Deadline& deadline, Diagnosis& d);

// TRP divided by GRP of the plan in `values`; nothing for a plan without GRPs.
std::optional<double> plan_affinity(const ChannelModel& cm, const std::vector<ShowInfo>& shows,
                                    const std::vector<double>& values);

}  // namespace spotplan::diagnosis
