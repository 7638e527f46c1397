#include "placement/start_plan/placement_orders.h"

#include <algorithm>
#include <limits>

namespace spotplan::start {

double price_per_grp(const ChannelRules& rules, const Placement& p) {
  const double grps = rules.show(p.show).grps;
  return grps > 0.0 ? rules.selling_price(p.show, p.spot) / grps : std::numeric_limits<double>::infinity();
}

double affinity_of(const AiringFigures& show) {
  return show.grps > 0.0 ? show.trps / show.grps : std::numeric_limits<double>::infinity();
}

PlacementOrders placement_orders(const ChannelRules& rules, const std::vector<double>& relaxed) {
  PlacementOrders o;
  for (int i = 0; i < rules.show_cnt; ++i) {
    for (int j = 0; j < rules.day_cnt; ++j) {
      for (int k = 0; k < rules.spot_cnt; ++k) {
        if (rules.allowed({i, j, k})) o.cheapest.push_back({i, j, k});
      }
    }
  }
  std::stable_sort(o.cheapest.begin(), o.cheapest.end(), [&](const Placement& a, const Placement& b) {
    return price_per_grp(rules, a) < price_per_grp(rules, b);
  });
  o.by_affinity = o.cheapest;
  std::stable_sort(o.by_affinity.begin(), o.by_affinity.end(), [&](const Placement& a, const Placement& b) {
    return affinity_of(rules.show(a.show)) > affinity_of(rules.show(b.show));
  });
  o.by_cost = o.cheapest;
  std::stable_sort(o.by_cost.begin(), o.by_cost.end(), [&](const Placement& a, const Placement& b) {
    const bool a_pt = rules.show(a.show).prime_time;
    const bool b_pt = rules.show(b.show).prime_time;
    if (a_pt != b_pt) return a_pt;
    return a_pt ? price_per_grp(rules, a) < price_per_grp(rules, b) : price_per_grp(rules, a) > price_per_grp(rules, b);
  });
  if (relaxed.size() >= rules.placement(rules.show_cnt, 0, 0) && !relaxed.empty()) {
    o.by_relaxation = o.cheapest;
    std::stable_sort(o.by_relaxation.begin(), o.by_relaxation.end(), [&](const Placement& a, const Placement& b) {
      return relaxed[rules.placement(a)] > relaxed[rules.placement(b)];
    });
  }
  return o;
}

}  // namespace spotplan::start
