// Names of channels, groups and sheets as config.json keys: matched in normalised form, so
// that a planner may write them as the workbooks show them ("Sunrise TV" for the channel
// sunrisetv, "Sonne Medien" for the group sonnemedien).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/config.h"

namespace spotplan {

// The name, as the file writes it, of the first member of `object` whose name in normalised
// form is `key` (itself in normalised form), or nothing. Comments ("_..." or "//...") are
// no names.
std::optional<std::string> member_named(const Json& object, const std::string& key);

// Ends the run when two members of tv_groups, of tv_sheet_mappings or of sheet_plan_mappings
// have names of one normalised form, naming both: which of them was meant cannot be told.
void refuse_names_alike(const Json& conf);

// Of the names, the one whose normalised form is near enough to `key` (in normalised form)
// to be a slip of it, as written; nothing when none is.
std::optional<std::string> nearest_of(const std::string& key, const std::vector<std::string>& names);

// The names of the members of `object`, comments left out.
std::vector<std::string> member_names(const Json& object);

// `did you mean "novaone" in "tv_sheet_mappings"?` for a name near `key`, else "": what a
// message about a name that matches nothing adds. `where` names the place of the names
// ("in \"tv_sheet_mappings\""), or is empty.
std::string did_you_mean(const std::string& key, const std::vector<std::string>& names, std::string_view where);

}  // namespace spotplan
