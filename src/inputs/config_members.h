// The members of config.json that spotplan reads, section by section: the one list that the
// warnings about members nobody reads, and the documentation of config.json, are held to.
#pragma once

#include <optional>
#include <span>
#include <string_view>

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
// channels, groups or sheets are not looked at.
void warn_unused_members(const Json& conf);

// The known name nearest to `name` (letter case aside), when it is close enough to be a typo
// of it; of equally near names the first.
std::optional<std::string_view> nearest_name(std::string_view name, std::span<const std::string_view> known);

}  // namespace spotplan
