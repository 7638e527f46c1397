// The orders in which the fills take a channel's placements.
#pragma once

#include <vector>

#include "placement/channel_rules.h"

namespace spotplan::start {

struct PlacementOrders {
  // Every placement that no rule rules out, cheapest GRPs first (selling price per GRP; a
  // show without GRPs last).
  std::vector<Placement> cheapest;
  // Highest affinity first, then cheapest GRPs: for channels whose affinity target leaves
  // little choice.
  std::vector<Placement> by_affinity;
  // Prime-time GRPs cheapest first, the others dearest first: every GRP bought off prime
  // time calls for its share of prime-time GRPs, which cost more.
  std::vector<Placement> by_cost;
  // The placements that the model's relaxation takes most of first; empty without one.
  std::vector<Placement> by_relaxation;
};

// `relaxed` holds the relaxation's value of every variable, or nothing.
PlacementOrders placement_orders(const ChannelRules& rules, const std::vector<double>& relaxed);

// Selling price per GRP of the placement; infinite for a show without GRPs.
double price_per_grp(const ChannelRules& rules, const Placement& p);
// TRPs per GRP of the show; infinite for a show without GRPs.
double affinity_of(const AiringFigures& show);

}  // namespace spotplan::start
