#include "placement/start_plan/floors.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <random>

#include "placement/start_plan/effort.h"
#include "placement/start_plan/placement_orders.h"

namespace spotplan::start {
namespace {

// The search that brings a plan up to the floors weighs at most this many placements
// (about 50 ms on a 120-show channel of a month).
constexpr long floor_search_work = 25'000'000;
// A lower shortfall counts only by more than this.
constexpr double floor_gain = 1e-9;
// Each kick takes one to three random free airings out and as many random ones in. Copying
// the plan and drawing the airings weighs like this many placements, whatever the channel's
// size: on a channel of a few placements that cannot reach its floors, kicks that each weighed
// no more than its placements went on for millions of rounds (seconds of preparation for a
// channel without a plan).
constexpr unsigned most_kicked = 3;
constexpr std::size_t kick_work = 1'000;
constexpr unsigned floor_search_seed = 54321;
// Random placements drawn, at most, to find the kick's airings in.
constexpr int kick_draws = 50;

// Adds the first placement of the order that fits and passes the test.
template <class Test>
bool add_first(PlanTotals& plan, const std::vector<Placement>& order, Test test, Effort& effort) {
  effort.take(order.size());
  for (const Placement& p : order) {
    if (plan.can_add(p) && test(p)) {
      plan.add(p);
      return true;
    }
  }
  return false;
}

// Removes the free airing that the ranking puts last, and says which it was.
template <class Rank>
std::optional<Placement> remove_worst(PlanTotals& plan, Rank rank, Effort& effort) {
  std::optional<Placement> worst;
  double worst_rank = -std::numeric_limits<double>::infinity();
  const std::vector<Placement> free = plan.free_airings();
  effort.take(free.size());
  for (const Placement& p : free) {
    if (const double r = rank(p); r > worst_rank) {
      worst_rank = r;
      worst = p;
    }
  }
  if (worst) plan.remove(worst->show, worst->day);
  return worst;
}

// The placement whose addition lowers the shortfall most, below `lowest`, which it lowers.
const Placement* best_addition(PlanTotals& plan, const std::vector<Placement>& order, double& lowest, Effort& effort) {
  const Placement* pick = nullptr;
  effort.take(order.size());
  for (const Placement& p : order) {
    if (!plan.can_add(p)) continue;
    plan.add(p);
    const double v = plan.shortfall();
    plan.remove(p.show, p.day);
    if (v < lowest - floor_gain) {
      lowest = v;
      pick = &p;
    }
  }
  return pick;
}

// Each free airing in turn is dropped, kept out or exchanged for the placement anywhere
// that lowers the shortfall most; plain additions too. Until nothing lowers it.
void descend(PlanTotals& plan, const std::vector<Placement>& order, Effort& effort) {
  for (bool improved = true; improved && plan.shortfall() > 0.0 && !effort.spent();) {
    improved = false;
    double current = plan.shortfall();
    if (double lowest = current; const Placement* p = best_addition(plan, order, lowest, effort)) {
      plan.add(*p);
      current = lowest;
      improved = true;
    }
    for (const Placement& out : plan.free_airings()) {
      if (current <= 0.0 || effort.spent()) break;
      plan.remove(out.show, out.day);
      double lowest = current;
      const double without = plan.shortfall();
      const bool drop = without < lowest - floor_gain;
      if (drop) lowest = without;
      if (const Placement* in = best_addition(plan, order, lowest, effort)) {
        plan.add(*in);
      } else if (!drop) {
        plan.add(out);
        continue;
      }
      current = lowest;
      improved = true;
    }
  }
}

}  // namespace

void repair_floors(PlanTotals& plan, const std::vector<Placement>& cheapest, long most_work) {
  Effort effort(most_work);
  const ChannelRules& rules = plan.rules();
  const auto affinity = [&](const Placement& p) { return affinity_of(rules.show(p.show)); };
  const auto per_grp = [&](const Placement& p) { return price_per_grp(rules, p); };
  // An airing that keeps the affinity met, or brings it closer.
  const auto keeps_affinity = [&](const Placement& p) {
    const double gain = rules.show(p.show).trps - rules.target_aff * rules.show(p.show).grps;
    return plan.affinity_slack() + gain >= 0.0 || gain > 0.0;
  };
  const int most_steps = 4 * rules.show_cnt * rules.day_cnt;
  for (int step = 0; step < most_steps && !effort.spent(); ++step) {
    if (plan.selling() < rules.budget_floor) {
      if (add_first(plan, cheapest, keeps_affinity, effort)) continue;
      // Nothing fits: make room by dropping the dearest GRPs.
      if (!remove_worst(plan, per_grp, effort)) return;
      if (!add_first(
              plan, cheapest, [](const Placement&) { return true; }, effort))
        return;
    } else if (plan.affinity_slack() < 0.0) {
      if (!remove_worst(
              plan, [&](const Placement& p) { return -affinity(p); }, effort))
        return;
    } else if (rules.grp_floor && plan.grps() < *rules.grp_floor) {
      const std::optional<Placement> dear = remove_worst(plan, per_grp, effort);
      if (!dear) return;
      const double dear_per_grp = per_grp(*dear);
      const auto cheaper = [&](const Placement& p) { return per_grp(p) < dear_per_grp && keeps_affinity(p); };
      if (!add_first(plan, cheapest, cheaper, effort)) {
        plan.add(*dear);
        return;
      }
    } else {
      return;
    }
  }
}

void reach_floors(PlanTotals& plan, const std::vector<Placement>& order, long most_work) {
  if (order.empty()) return;
  Effort effort(std::min(floor_search_work, most_work));
  descend(plan, order, effort);
  std::mt19937 random(floor_search_seed);
  std::uniform_int_distribution<std::size_t> any(0, order.size() - 1);
  while (plan.shortfall() > 0.0 && !effort.spent()) {
    effort.take(kick_work);
    PlanTotals trial = plan;
    std::vector<Placement> free = trial.free_airings();
    std::shuffle(free.begin(), free.end(), random);
    const std::size_t out = std::min<std::size_t>(free.size(), 1 + random() % most_kicked);
    for (std::size_t n = 0; n < out; ++n) trial.remove(free[n].show, free[n].day);
    for (std::size_t n = 0, draws = 0; n < out && draws < kick_draws; ++draws) {
      const Placement& p = order[any(random)];
      if (trial.can_add(p)) {
        trial.add(p);
        ++n;
      }
    }
    descend(trial, order, effort);
    if (trial.shortfall() <= plan.shortfall()) plan = trial;
  }
}

}  // namespace spotplan::start
