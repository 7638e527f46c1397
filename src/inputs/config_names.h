// Names of channels and sheets as config.json keys: matched in normalised form, so that a
// planner may write them as the workbooks show them ("Sunrise TV" for the channel sunrisetv).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inputs/config.h"

namespace spotplan {

// The name, as the file writes it, of the first member of `object` whose name in normalised
// form is `key` (itself in normalised form), or nothing.
std::optional<std::string> member_named(const Json& object, const std::string& key);

// Ends the run when two members of tv_sheet_mappings, or two of sheet_plan_mappings, have
// names of one normalised form, naming both: which of them was meant cannot be told.
void refuse_names_alike(const Json& conf);

}  // namespace spotplan
