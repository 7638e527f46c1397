// The most that any plan of a channel's rules can reach, computed from their numbers alone
// at every size, each as the best of a relaxation that a pass over the days or a sort
// solves: what the allowed airings can sell for, the GRPs within the budget window's upper
// side, the affinity of plans that sell for its lower side. Where one of them falls short
// of what the brief asks, no plan exists.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "placement/channel_rules.h"

namespace spotplan::diagnosis {

// What the plan's selling value can reach, rule by rule. Every airing counts at the
// dearest spot that may air there; a show airs once a day and within the three-day cap.
struct SellingReach {
  double preselected = 0.0;  // the preselections alone
  double airings = 0.0;      // every allowed airing together
  double spot_caps = 0.0;    // each spot up to its cap or what its airings sell for
  double week_caps = 0.0;    // each week up to its cap or what its airings sell for
  double ceiling = 0.0;      // the budget window's upper side
  // The cheapest allowed airing beyond the preselections; infinite when there is none.
  double cheapest_addition = std::numeric_limits<double>::infinity();
  std::vector<double> spot_airings;  // per spot: what its airings sell for, without its cap
  std::vector<double> week_airings;  // per brief week: the same

  // Airings may air, but none fits between the preselections and the upper side: the plan
  // sells for the preselections alone.
  bool nothing_fits() const {
    return cheapest_addition < std::numeric_limits<double>::infinity() && preselected + cheapest_addition > ceiling;
  }
  double most() const;
};

SellingReach selling_reach(const ChannelRules& rules);

// The most GRPs of a plan that sells for at most the window's upper side and the caps:
// each show's cheapest airings first, as many as its days and the three-day cap allow.
double most_grps(const ChannelRules& rules);

// The highest affinity (TRPs per GRP) of a plan that sells for at least the budget
// window's lower side, each show's dearest airings counted; nothing when no plan of the
// relaxation reaches that side, infinite when a plan without GRPs does.
std::optional<double> best_affinity(const ChannelRules& rules);

// The highest affinity of one show that may air at all, and which show; -1 without any.
struct ShowAffinity {
  double affinity = 0.0;
  int show = -1;
};
ShowAffinity best_show_affinity(const ChannelRules& rules);

// The most that a show's days add up to when it airs at most `cap` times in any three
// days in a row: an airing on day j brings value[j] where open[j] is set; forced days air
// whatever the cap says.
double best_days(const std::vector<double>& value, const std::vector<unsigned char>& open,
                 const std::vector<unsigned char>& forced, std::int64_t cap);

}  // namespace spotplan::diagnosis
