// Improving searches of the start plan.
//
// improve: first-improvement local search. For each free airing in turn, it tries to drop
// it, to move it to another day of its show, and to give its day to another show or spot,
// and keeps the first of these that lowers the objective and keeps the floors.
//
// exchange: best-improvement search. Each free airing in turn is dropped, kept out, or
// exchanged for the placement anywhere in the channel that lowers the objective most;
// plain additions are tried too. Every step keeps every rule.
//
// kicks: an iterated exchange search. A few random free airings of the best plan are
// taken out and a few random placements put in; the plan is refilled to the floors with
// the airings that add least to the objective per euro; the exchange search then runs over
// the days the kick touched, and the result is kept when it is cheaper. The random
// numbers are seeded, and the work is counted in placements weighed rather than in
// seconds, so the same channel always gets the same plan.
//
// How long the kicks go on depends on what they can still gain: they give up after a
// number of kicks in a row without a cheaper plan that grows with the plan's distance above
// the relaxation's bound. Far above it, on tight channels whose shows can carry little more
// than the budget, a kick that pays comes after dozens that do not, and one that does may
// take a per cent off; close to it, on most channels, the kicks find a few euros at most.
#include "placement/start_plan/improving_search.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <random>

#include "placement/start_plan/effort.h"

namespace spotplan::start {
namespace {

// A change counts as a gain only when it lowers the objective by more than this, in euros.
constexpr double objective_gain = 1e-6;

// improve: passes over the plan, and placements tried in all.
constexpr int improve_passes = 3;
constexpr long improve_tries = 400'000;

// exchange: passes over the plan, at most; and placements weighed from a filled plan (a
// cap: the search reaches a local optimum long before on the benchmark's channels).
constexpr int exchange_passes = 50;
constexpr long exchange_work = 200'000'000;

// kicks: placements weighed in all (about 50 ms on this machine); kicks in a row without a
// cheaper plan after which the search gives up: this many per per cent of distance above
// the bound, within the least and the most (the most too without a bound); airings taken
// out by a kick, from the fewest to the most; the seed.
constexpr long kick_work = 25'000'000;
constexpr double idle_kicks_per_percent = 100.0;
constexpr int fewest_idle_kicks = 20;
constexpr int most_idle_kicks = 300;
constexpr unsigned fewest_kicked = 2;
constexpr unsigned most_kicked = 5;
constexpr unsigned kick_seed = 12345;
// Random placements drawn, at most, to find the kick's airings in.
constexpr int kick_draws = 50;

// The placement whose addition, keeping the floors, gives the lowest objective below
// `best`, which it lowers; `objective` is the plan's.
const Placement* best_addition(const PlanTotals& plan, const std::vector<Placement>& order, double objective,
                               double& best, Effort& effort) {
  const Placement* pick = nullptr;
  effort.take(order.size());
  for (const Placement& p : order) {
    if (!plan.meets_floors_with(p) || !plan.can_add(p)) continue;
    if (const double v = objective + plan.objective_change(p); v < best - objective_gain) {
      best = v;
      pick = &p;
    }
  }
  return pick;
}

// One pass of the exchange search over the free airings of the days marked; says whether
// it found a cheaper plan.
bool exchange_pass(PlanTotals& plan, const std::vector<Placement>& order, Effort& effort,
                   const std::vector<bool>& days) {
  bool improved = false;
  double current = plan.objective();
  if (double best = current; const Placement* p = best_addition(plan, order, current, best, effort)) {
    plan.add(*p);
    current = plan.objective();
    improved = true;
  }
  for (const Placement& out : plan.free_airings()) {
    if (effort.spent()) break;
    if (!days[static_cast<std::size_t>(out.day)]) continue;
    plan.remove(out.show, out.day);
    const double without = plan.objective();
    double best = current;
    const bool drop = plan.meets_floors() && without < best - objective_gain;
    if (drop) best = without;
    if (const Placement* in = best_addition(plan, order, without, best, effort)) {
      plan.add(*in);
    } else if (!drop) {
      plan.add(out);
      continue;
    }
    current = plan.objective();
    improved = true;
  }
  return improved;
}

// Passes until one finds nothing cheaper, the work is done or the plan is close enough to
// the bound.
void exchange(PlanTotals& plan, const std::vector<Placement>& order, Effort& effort, const std::vector<bool>& days,
              const Bound& bound) {
  for (int pass = 0; pass < exchange_passes && !effort.spent() && !bound.close_enough(plan.objective()); ++pass) {
    if (!exchange_pass(plan, order, effort, days)) return;
  }
}

// Adds, until the floors hold, the airing that adds least to the objective per euro.
void refill_to_floors(PlanTotals& plan, const std::vector<Placement>& order, Effort& effort,
                      std::vector<bool>& touched) {
  while (!plan.meets_floors()) {
    const Placement* pick = nullptr;
    double pick_change = std::numeric_limits<double>::infinity();
    effort.take(order.size());
    for (const Placement& p : order) {
      if (!plan.can_add(p)) continue;
      const double change = plan.objective_change(p) / std::max(plan.rules().selling_price(p.show, p.spot), 1e-9);
      if (change < pick_change) {
        pick_change = change;
        pick = &p;
      }
    }
    if (!pick) return;
    plan.add(*pick);
    touched[static_cast<std::size_t>(pick->day)] = true;
  }
}

class Kicks {
 public:
  explicit Kicks(const std::vector<Placement>& order) : order_(order), any_(0, order.size() - 1) {}

  // A kicked copy of the plan, refilled to the floors, and the days that the exchange
  // search should weigh again: those the kick touched and their neighbours. Nothing when
  // the plan has no free airing or cannot be refilled.
  std::optional<PlanTotals> kick(const PlanTotals& plan, Effort& effort, std::vector<bool>& days) {
    std::vector<Placement> free = plan.free_airings();
    if (free.empty()) return std::nullopt;
    PlanTotals trial = plan;
    std::shuffle(free.begin(), free.end(), random_);
    const std::size_t out =
        std::min<std::size_t>(free.size(), fewest_kicked + random_() % (most_kicked - fewest_kicked + 1));
    std::vector<bool> touched(days.size(), false);
    for (std::size_t n = 0; n < out; ++n) {
      trial.remove(free[n].show, free[n].day);
      touched[static_cast<std::size_t>(free[n].day)] = true;
    }
    for (std::size_t n = 0, draws = 0; n < out / 2 && draws < kick_draws; ++draws) {
      const Placement& p = order_[any_(random_)];
      if (trial.can_add(p)) {
        trial.add(p);
        touched[static_cast<std::size_t>(p.day)] = true;
        ++n;
      }
    }
    refill_to_floors(trial, order_, effort, touched);
    if (!trial.meets_floors()) return std::nullopt;
    const auto last = static_cast<int>(days.size()) - 1;
    for (int j = 0; j <= last; ++j) {
      days[static_cast<std::size_t>(j)] = touched[static_cast<std::size_t>(j)] ||
                                          (j > 0 && touched[static_cast<std::size_t>(j - 1)]) ||
                                          (j < last && touched[static_cast<std::size_t>(j + 1)]);
    }
    return trial;
  }

 private:
  const std::vector<Placement>& order_;
  std::mt19937 random_{kick_seed};
  std::uniform_int_distribution<std::size_t> any_;
};

// Kicks in a row without a cheaper plan after which the kicks give up.
int idle_kicks(const Bound& bound, double objective) {
  const double kicks = idle_kicks_per_percent * 100.0 * bound.gap(objective);
  return static_cast<int>(std::clamp(kicks, double{fewest_idle_kicks}, double{most_idle_kicks}));
}

}  // namespace

void improve(PlanTotals& plan, const Deadline& deadline) {
  const ChannelRules& rules = plan.rules();
  long tries_left = improve_tries;
  double best = plan.objective();
  // Keeps the step taken when it lowered the objective and kept the floors; else undoes it.
  const auto keep_if_better = [&](const Placement& from, const std::optional<Placement>& to) {
    if (plan.meets_floors() && plan.objective() < best - objective_gain) {
      best = plan.objective();
      return true;
    }
    if (to) plan.remove(to->show, to->day);
    plan.add(from);
    return false;
  };
  const auto try_step = [&](const Placement& from, const Placement& to) {
    if (!plan.can_add(to)) return false;
    --tries_left;
    plan.add(to);
    if (keep_if_better(from, to)) return true;
    plan.remove(from.show, from.day);
    return false;
  };
  for (int pass = 0; pass < improve_passes && tries_left > 0; ++pass) {
    bool improved = false;
    for (const Placement& here : plan.free_airings()) {
      if (tries_left <= 0 || deadline.passed()) break;
      plan.remove(here.show, here.day);
      --tries_left;
      if (keep_if_better(here, std::nullopt)) {
        improved = true;
        continue;
      }
      plan.remove(here.show, here.day);
      bool moved = false;
      for (int j = 0; j < rules.day_cnt && !moved; ++j) {
        if (j != here.day) moved = try_step(here, {here.show, j, here.spot});
      }
      for (int i = 0; i < rules.show_cnt && !moved; ++i) {
        for (int k = 0; k < rules.spot_cnt && !moved; ++k) {
          if (i != here.show || k != here.spot) moved = try_step(here, {i, here.day, k});
        }
      }
      if (!moved) plan.add(here);
      improved = improved || moved;
    }
    if (!improved) break;
  }
}

void search_exchanges(PlanTotals& plan, const std::vector<Placement>& order, const Bound& bound,
                      const Deadline& deadline) {
  if (order.empty() || bound.close_enough(plan.objective())) return;
  std::vector<bool> days(static_cast<std::size_t>(plan.rules().day_cnt), true);
  Effort first(exchange_work, deadline);
  exchange(plan, order, first, days, bound);
  Effort effort(kick_work, deadline);
  Kicks kicks(order);
  for (int idle = 0;
       idle < idle_kicks(bound, plan.objective()) && !effort.spent() && !bound.close_enough(plan.objective()); ++idle) {
    std::optional<PlanTotals> trial = kicks.kick(plan, effort, days);
    if (!trial) {
      if (plan.free_airings().empty()) return;
      continue;
    }
    exchange(*trial, order, effort, days, Bound{});
    if (trial->meets_floors() && trial->objective() < plan.objective() - objective_gain) {
      plan = *trial;
      idle = -1;
    }
  }
}

}  // namespace spotplan::start
