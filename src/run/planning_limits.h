// How long a planner waits for each channel, named in one place: every channel's limits
// are built from these, and handed down to its search, its solver calls and its diagnosis.
#pragma once

#include "placement/channel_limits.h"

namespace spotplan {

// The channel's preparation and every call of CBC together.
inline constexpr double channel_seconds = 30.0;
// Once asked to stop, CBC post-processes its best plan and hands it over, which takes a few
// tenths of a second on the largest channels: a search still running this long after its
// time is ended.
inline constexpr double channel_grace = 1.75;
// CBC gets at least this long, however long the channel's preparation took.
inline constexpr double shortest_search = 1.0;
// The short search without the start plan, and its grace.
inline constexpr double second_look_seconds = 5.0;
inline constexpr double second_look_grace = 0.5;
// A relaxation that takes longer is given up: the channel is then searched without our
// bound and start plan, as CBC would on its own.
inline constexpr double relaxation_seconds = 10.0;
// Finding why a channel has no plan: every solve together, each solve's grace (the 4 s in
// all must stay under 5), and the shortest solve worth starting (preprocessing the largest
// channels takes about as long).
inline constexpr double diagnosis_seconds = 4.0;
inline constexpr double diagnosis_grace = 0.25;
inline constexpr double shortest_diagnosis_solve = 0.2;

// The limits of a planner's run: the clock alone, no work limit.
ChannelLimits planning_limits();

// A run that must come out the same on any machine, however loaded, as the tests' runs
// must: the clock out of the way, and a work limit in its place, on every call of CBC and on
// every solve of the diagnosis.
inline constexpr double pinned_seconds = 3600.0;
inline constexpr long pinned_search_nodes = 20'000;
inline constexpr long pinned_second_look_nodes = 2'000;
inline constexpr long pinned_diagnosis_nodes = 5'000;
ChannelLimits pinned_limits();

// The limits that this program runs with, chosen where its main is linked: the planner's in
// spotplan (program_limits.cpp), the pinned ones in the tests' spotplan_pinned.
ChannelLimits program_limits();

}  // namespace spotplan
