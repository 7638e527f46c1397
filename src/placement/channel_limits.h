// How much one channel's planning may spend. The run sets them (run/planning_limits.h) and
// hands them down to every search and every call of the solver; tests pin a work limit in
// place of the clock.
#pragma once

#include "lp/solver_types.h"

namespace spotplan {

// The search for why a channel has no plan.
struct DiagnosisLimits {
  double seconds;         // every solve together; afterwards the diagnosis tells what it has
  double shortest_solve;  // no solve is started with less time than this
  double grace;           // of each solve
  long nodes = -1;        // of each solve; none when negative
};

struct ChannelLimits {
  // The channel's preparation and every call of CBC together, with the grace and the work
  // limit of each call.
  lp::Limits search;
  // CBC gets at least this long, however long the channel's preparation took.
  double shortest_search;
  // The short search without the start plan when CBC stopped on it at once.
  lp::Limits second_look;
  // The relaxation that bounds the channel and guides its start plan; given up after this.
  double relaxation_seconds;
  DiagnosisLimits diagnosis;
};

}  // namespace spotplan
