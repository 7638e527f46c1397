// The driver's own checks and the one change it makes to the records.
#pragma once

#include <map>
#include <string>

#include "inputs/brief_reader.h"
#include "inputs/buying_conditions_reader.h"
#include "inputs/config.h"
#include "inputs/records.h"

namespace spotplan {

// Refuses a brief without its mandatory fields or whose dates do not describe one month,
// naming the cell at fault.
void check_brief(const BriefInfo& brief, const BriefPlaces& places);

// Why a channel of the brief is not planned, as the results table and the report say.
inline constexpr const char* not_planned_without_group = "not planned: no TV group";
inline constexpr const char* not_planned_without_conditions = "not planned: no buying conditions";

// Gives every channel the buying prices and seasonal coefficient of its TV group, the
// first member of tv_groups (in file order) that lists the channel. A channel that no group
// lists, or whose group has no buying conditions, gets a warning and is not planned: priced
// at 0 its plan would buy at no cost. Returns those channels, each with why it is not
// planned (not_planned_without_group, not_planned_without_conditions).
std::map<std::string, std::string> assign_buying_conditions(BriefInfo& brief, const Json& tv_groups,
                                                            const BuyingConditions& conditions);

// The closing warning of a run in which some channel was not solved.
std::string unsolved_channels_warning();

}  // namespace spotplan
