#include "placement/start_plan/fills.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace spotplan::start {
namespace {

// A fill stops at this share of the client budget: inside the budget window, with room
// left for the repair to add what the floors still need.
constexpr double fill_target = 0.99;

// The placements of an order in four queues, by prime time or not and by affinity below
// or above the target, each read from the front: a placement that cannot be added now
// never can again, since the fill only adds.
class Queues {
 public:
  Queues(const PlanTotals& plan, const std::vector<Placement>& order) : plan_(plan), order_(order) {}

  static constexpr int off_prime_low = 0;
  static constexpr int prime_low = 2;
  static constexpr int above_target(int queue) { return queue + 1; }

  // The first placement of the queue that can be added.
  const Placement* front(int queue) {
    for (std::size_t& n = next_[static_cast<std::size_t>(queue)]; n < order_.size(); ++n) {
      if (queue_of(order_[n]) == queue && plan_.can_add(order_[n])) return &order_[n];
    }
    return nullptr;
  }
  // The first placement of either affinity queue of prime time or not.
  const Placement* front_of_either(int low_queue) {
    const Placement* low = front(low_queue);
    const Placement* high = front(above_target(low_queue));
    if (low && high) return low < high ? low : high;
    return low ? low : high;
  }

 private:
  int queue_of(const Placement& p) const {
    const AiringFigures& show = plan_.rules().show(p.show);
    return (show.prime_time ? prime_low : off_prime_low) + (affinity_of(show) >= plan_.rules().target_aff ? 1 : 0);
  }

  const PlanTotals& plan_;
  const std::vector<Placement>& order_;
  std::size_t next_[4] = {0, 0, 0, 0};
};

// The next placement of the preferred kinds: prime time or not, as the share asks (or off
// prime time only), then above the affinity target while the affinity is missed.
const Placement* preferred_next(Queues& queues, const PlanTotals& plan, Preferences prefer) {
  const bool want_prime_time = prefer.keep_prime_time_share && plan.prime_time_behind();
  const bool want_affinity = prefer.mind_affinity && plan.affinity_slack() < 0.0;
  const int first = want_prime_time ? Queues::prime_low : Queues::off_prime_low;
  const int second = want_prime_time ? Queues::off_prime_low : Queues::prime_low;
  for (const int low : {first, second}) {
    if (!prefer.keep_prime_time_share && low != first) break;
    const Placement* pick = want_affinity ? queues.front(Queues::above_target(low)) : nullptr;
    if (!pick) pick = want_affinity ? queues.front(low) : queues.front_of_either(low);
    if (pick) return pick;
  }
  if (prefer.keep_prime_time_share) return nullptr;
  for (int queue = 0; queue < 4; ++queue) {
    if (const Placement* pick = queues.front(queue)) return pick;
  }
  return nullptr;
}

void relaxed_off_prime_first(PlanTotals& plan, const PlacementOrders& o) { fill_in_order(plan, o.by_relaxation, {}); }
void relaxed_minding_affinity(PlanTotals& plan, const PlacementOrders& o) {
  fill_in_order(plan, o.by_relaxation, {.mind_affinity = true});
}
void relaxed_by_objective(PlanTotals& plan, const PlacementOrders& o) { fill_by_objective(plan, o.by_relaxation); }
void relaxed_keeping_shares(PlanTotals& plan, const PlacementOrders& o) {
  fill_in_order(plan, o.by_relaxation, {.keep_prime_time_share = true, .mind_affinity = true});
}
void cheapest_keeping_shares(PlanTotals& plan, const PlacementOrders& o) {
  fill_in_order(plan, o.cheapest, {.keep_prime_time_share = true, .mind_affinity = true});
}
void cheapest_minding_affinity(PlanTotals& plan, const PlacementOrders& o) {
  fill_in_order(plan, o.cheapest, {.mind_affinity = true});
}
void cheapest_off_prime_first(PlanTotals& plan, const PlacementOrders& o) { fill_in_order(plan, o.cheapest, {}); }
void affinity_keeping_prime_share(PlanTotals& plan, const PlacementOrders& o) {
  fill_in_order(plan, o.by_affinity, {.keep_prime_time_share = true});
}
void affinity_off_prime_first(PlanTotals& plan, const PlacementOrders& o) { fill_in_order(plan, o.by_affinity, {}); }
void cheapest_by_objective(PlanTotals& plan, const PlacementOrders& o) { fill_by_objective(plan, o.cheapest); }
void affinity_by_objective(PlanTotals& plan, const PlacementOrders& o) { fill_by_objective(plan, o.by_affinity); }
void cost_by_objective(PlanTotals& plan, const PlacementOrders& o) { fill_by_objective(plan, o.by_cost); }

constexpr Fill all_fills[] = {
    {"relaxed-off-prime-first", "the relaxation's order, off prime time first", relaxed_off_prime_first, true},
    {"relaxed-minding-affinity",
     "the relaxation's order, off prime time first, above the affinity target while it is missed",
     relaxed_minding_affinity, true},
    {"relaxed-by-objective", "the relaxation's order, the next airing that adds least to the objective per euro",
     relaxed_by_objective, true},
    {"relaxed-keeping-shares", "the relaxation's order, keeping the prime-time share and minding the affinity",
     relaxed_keeping_shares, true},
    {"cheapest-keeping-shares", "cheapest GRPs first, keeping the prime-time share and minding the affinity",
     cheapest_keeping_shares, false},
    {"cheapest-minding-affinity", "cheapest GRPs first, off prime time first, minding the affinity",
     cheapest_minding_affinity, false},
    {"cheapest-off-prime-first", "cheapest GRPs first, off prime time first", cheapest_off_prime_first, false},
    {"affinity-keeping-prime-share", "highest affinity first, keeping the prime-time share",
     affinity_keeping_prime_share, false},
    {"affinity-off-prime-first", "highest affinity first, off prime time first", affinity_off_prime_first, false},
    {"cheapest-by-objective", "cheapest GRPs first, the next airing that adds least to the objective per euro",
     cheapest_by_objective, false},
    {"affinity-by-objective", "highest affinity first, the next airing that adds least to the objective per euro",
     affinity_by_objective, false},
    {"cost-by-objective",
     "prime-time GRPs cheapest and the others dearest first, the next airing that adds least to the objective per euro",
     cost_by_objective, false},
};

}  // namespace

std::span<const Fill> fills() { return all_fills; }

const Fill* find_fill(const char* name) {
  const auto at = std::find_if(std::begin(all_fills), std::end(all_fills),
                               [&](const Fill& f) { return std::strcmp(f.name, name) == 0; });
  return at == std::end(all_fills) ? nullptr : at;
}

void fill_in_order(PlanTotals& plan, const std::vector<Placement>& order, Preferences prefer) {
  const double target = fill_target * plan.rules().client_budget;
  Queues queues(plan, order);
  while (plan.selling() < target) {
    const Placement* pick = preferred_next(queues, plan, prefer);
    if (!pick) return;
    plan.add(*pick);
  }
}

void fill_by_objective(PlanTotals& plan, const std::vector<Placement>& order) {
  const double target = fill_target * plan.rules().client_budget;
  Queues queues(plan, order);
  static constexpr int any[] = {0, 1, 2, 3};
  static constexpr int above_target[] = {Queues::above_target(Queues::off_prime_low),
                                         Queues::above_target(Queues::prime_low)};
  while (plan.selling() < target) {
    // While the affinity is missed, shows above the target first.
    const std::span<const int> first =
        plan.affinity_slack() < 0.0 ? std::span<const int>(above_target) : std::span<const int>(any);
    const Placement* pick = nullptr;
    double pick_score = std::numeric_limits<double>::infinity();
    for (const std::span<const int> kinds : {first, std::span<const int>(any)}) {
      for (const int queue : kinds) {
        const Placement* p = queues.front(queue);
        if (!p) continue;
        const double score = plan.objective_change(*p) / std::max(plan.rules().selling_price(p->show, p->spot), 1e-9);
        if (score < pick_score) {
          pick_score = score;
          pick = p;
        }
      }
      if (pick) break;
    }
    if (!pick) return;
    plan.add(*pick);
  }
}

}  // namespace spotplan::start
