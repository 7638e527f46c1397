// The driver's own checks and the one change it makes to the records.
#pragma once

#include "inputs/buying_conditions_reader.h"
#include "inputs/config.h"
#include "inputs/records.h"

namespace spotplan {

// Refuses a brief without its mandatory fields or whose dates do not describe one month.
void check_brief(const BriefInfo& brief);

// Gives every channel the buying prices and seasonal coefficient of its TV group, the
// first member of tv_groups (in file order) that lists the channel.
void assign_buying_conditions(BriefInfo& brief, const Json& tv_groups, const BuyingConditions& conditions);

// The closing warning of a run in which some channel was not solved.
std::string unsolved_channels_warning();

}  // namespace spotplan
