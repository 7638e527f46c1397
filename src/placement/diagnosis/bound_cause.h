// What a single-number bound found that keeps a channel from any plan: which bound, the
// airings or the cells concerned, and its numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "placement/channel_rules.h"
#include "placement/preselection_conflicts.h"

namespace spotplan::diagnosis {

// The preselected days of one show within three days in a row, more than the cap allows.
struct CrowdedDays {
  int show = 0;
  int first_day = 0;  // of the three
  std::vector<int> days;
};

// A spot's or a week's cap against what the preselected airings alone sell for, or against
// what all its allowed airings could.
struct CapExcess {
  int spot = -1;          // for a spot's cap
  std::int64_t week = 0;  // for a week's cap
  double sold = 0.0;
  double cap = 0.0;
  // For the caps that keep the airings from the budget window: what the cap must rise to
  // at least (0 when no rise is enough), and what a plan found sells there.
  double need = 0.0;
  std::optional<double> found;
};

struct BoundCause {
  enum class Kind {
    impossible_preselections,
    crowded_preselections,
    preselections_over_cap,  // the budget window's upper side, a spot's or a week's cap
    selling_out_of_reach,    // the allowed airings cannot sell for the window's lower side
    grps_out_of_reach,       // no plan within the window and the caps reaches the GRP floor
    affinity_out_of_reach,   // no plan that sells for the window's lower side reaches the target
  };
  Kind kind = Kind::selling_out_of_reach;
  std::vector<ImpossiblePreselection> impossible;  // without their breaches of the three-day cap
  std::vector<CrowdedDays> crowded;
  std::vector<CapExcess> over;
  // What the rule asks (euros, GRPs, an affinity) and the most that the other rules allow.
  double asked = 0.0;
  double reach = 0.0;
  bool nothing_fits = false;  // no airing fits under the window's upper side
  // The three-day cap that the preselections or the airings need.
  double least_change = 0.0;
  // What a plan found with the change reaches (GRPs, affinity), where one was found.
  std::optional<double> found;
};

}  // namespace spotplan::diagnosis
