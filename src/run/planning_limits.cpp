#include "run/planning_limits.h"

namespace spotplan {

ChannelLimits planning_limits() {
  const ChannelLimits limits{
      .search = {.seconds = channel_seconds, .grace = channel_grace},
      .shortest_search = shortest_search,
      .second_look = {.seconds = second_look_seconds, .grace = second_look_grace},
      .relaxation_seconds = relaxation_seconds,
      .diagnosis = {.seconds = diagnosis_seconds, .shortest_solve = shortest_diagnosis_solve, .grace = diagnosis_grace},
  };
  return limits;
}

ChannelLimits pinned_limits() {
  ChannelLimits limits = planning_limits();
  limits.search.seconds = pinned_seconds;
  limits.search.nodes = pinned_search_nodes;
  limits.second_look.seconds = pinned_seconds;
  limits.second_look.nodes = pinned_second_look_nodes;
  limits.relaxation_seconds = pinned_seconds;
  limits.diagnosis.seconds = pinned_seconds;
  limits.diagnosis.nodes = pinned_diagnosis_nodes;
  return limits;
}

}  // namespace spotplan
