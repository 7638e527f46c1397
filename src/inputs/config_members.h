// The members of config.json that spotplan reads, section by section: the one list that the
// warnings about members nobody reads, and the documentation of config.json, are held to.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/config.h"

namespace spotplan {

// The top level's fixed members; every other top-level member must be a plan layout that
// sheet_plan_mappings names.
extern const std::span<const std::string_view> top_level_members;
extern const std::span<const std::string_view> brief_members;
extern const std::span<const std::string_view> plan_layout_members;
// May stand in a plan layout without being read (layouts written for other tools carry it).
extern const std::span<const std::string_view> ignored_plan_layout_members;

// Warns about each member at the top level, in "brief" and in a plan layout that no part of
// the program reads, with the nearest known name when one is close: a typo in an optional
// member would otherwise change the plan without a word. Members whose names are names of
// channels, groups or sheets are not looked at, nor comments, nor top-level objects that no
// value of sheet_plan_mappings names (plan layouts kept for the sheets of other plans),
// unless the name of one is near a name that the program needs and does not find.
void warn_unused_members(const Json& conf);

// The top-level objects that warn_unused_members takes for plan layouts kept for other
// sheets, in file order.
std::vector<std::string> layouts_for_other_sheets(const Json& conf);

// A comment: a member named comment, comments, note, notes or description (letter case
// aside), or whose name begins with "_" or "//". Never read, never warned about.
bool is_comment_member(std::string_view name);
// Where member names are names of channels, groups and sheets, which may be "Notes", only
// a name beginning with "_" or "//" marks a comment.
bool is_comment_name(std::string_view name);

// The known name nearest to `name` (letter case aside), when it is close enough to be a typo
// of it; of equally near names the first.
std::optional<std::string_view> nearest_name(std::string_view name, std::span<const std::string_view> known);

}  // namespace spotplan
