// The channel's rules as a change would leave them: families lifted, single preselections
// dropped, the three-day cap raised, the client budget scaled with every rule that follows
// from it. The single-number bounds are computed on them, and the plans that show a change
// to be enough are built under them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "placement/channel_rules.h"
#include "placement/diagnosis/families.h"

namespace spotplan::diagnosis {

struct RuleChange {
  std::vector<Family> lifted;
  std::vector<Placement> dropped;             // preselections taken out, the others kept
  std::optional<std::int64_t> three_day_cap;  // raised to this, where the family is not lifted
  // The client budget times this, and with it the budget window and the caps per spot and
  // per week; the weeks without budget stay without.
  double budget_factor = 1.0;

  bool lifts(const Family& family) const;
  // Both changes at once.
  void add(const RuleChange& other);
};

ChannelRules changed_rules(const ChannelRules& rules, const RuleChange& change);

}  // namespace spotplan::diagnosis
