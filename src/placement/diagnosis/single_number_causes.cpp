#include "placement/diagnosis/single_number_causes.h"

#include <algorithm>
#include <cmath>

#include "lp/solver_status.h"
#include "placement/diagnosis/reach.h"
#include "placement/start_plan/start_plan.h"

namespace spotplan::diagnosis {
namespace {

// The budget's search for the nearest client budget: how far it looks, in factors of the
// brief's (the amounts of the brief stay below 1e9 EUR), and how closely it closes in.
constexpr double largest_budget = 1e9;
constexpr double smallest_factor = 1e-9;
constexpr double budget_precision = 0.001;  // euros: a tenth of a cent
constexpr int budget_halvings = 200;        // enough for any budget of doubles
// Beyond the bound, the plans at the nearest budget are looked for this far further off.
constexpr double witness_steps[] = {0.0, 0.05, 0.25};
// The factor by which the caps must rise is found to this many halvings of its logarithm
// between 1 and the largest budget's: a billionth of itself.
constexpr int factor_halvings = 40;

// Within the tolerance of the plan check, like the model's own rows.
double tolerance(double bound) { return lp::feasibility_tolerance * std::max(1.0, std::fabs(bound)); }
bool short_of(double reach, double asked) { return reach < asked - tolerance(asked); }
bool above(double sold, double cap) { return sold > cap + tolerance(cap); }

struct Found;
using Check = std::vector<Found> (*)(const ChannelRules&, const std::vector<ShowInfo>&);

struct Found {
  BlockingFamily family;
  RuleChange part;  // lifts this bound
  Check check;      // the bound that found it
};

Found finding(Rule rule, BoundCause cause, RuleChange part, Check check, std::int64_t week = -1) {
  BlockingFamily b;
  b.family = {rule, week};
  b.bound = std::move(cause);
  return {std::move(b), std::move(part), check};
}

BoundCause cause_of(BoundCause::Kind kind) {
  BoundCause cause;
  cause.kind = kind;
  return cause;
}

CapExcess excess(int spot, std::int64_t week, double sold, double cap) {
  CapExcess e;
  e.spot = spot;
  e.week = week;
  e.sold = sold;
  e.cap = cap;
  return e;
}

RuleChange lifting(const Family& family) { return RuleChange{{family}, {}, std::nullopt, 1.0}; }

// The preselections that a rule of their own airing rules out; the ones only beyond the
// three-day cap are the crowded days' bound.
std::vector<Found> impossible_preselections(const ChannelRules& r, const std::vector<ShowInfo>& shows) {
  BoundCause cause = cause_of(BoundCause::Kind::impossible_preselections);
  RuleChange part;
  for (ImpossiblePreselection& p : preselections_that_cannot_air(r, shows)) {
    std::erase_if(p.breaches, [](const Breach& b) { return b.rule == Conflict::three_day_cap; });
    if (p.breaches.empty()) continue;
    part.dropped.push_back(p.airing);
    cause.impossible.push_back(std::move(p));
  }
  if (cause.impossible.empty()) return {};
  return {finding(Rule::preselections, std::move(cause), std::move(part), impossible_preselections)};
}

std::vector<Found> crowded_preselections(const ChannelRules& r, const std::vector<ShowInfo>&) {
  std::vector<std::vector<int>> days(static_cast<std::size_t>(r.show_cnt));
  for (const Placement& p : r.preselections) days[static_cast<std::size_t>(p.show)].push_back(p.day);
  BoundCause cause = cause_of(BoundCause::Kind::crowded_preselections);
  std::int64_t needed = 0;
  for (int i = 0; i < r.show_cnt; ++i) {
    std::vector<int>& of_show = days[static_cast<std::size_t>(i)];
    std::sort(of_show.begin(), of_show.end());
    std::vector<int> last;
    for (int first = 0; first + 2 < r.day_cnt; ++first) {
      std::vector<int> in_window;
      for (int j : of_show) {
        if (j >= first && j <= first + 2) in_window.push_back(j);
      }
      if (static_cast<std::int64_t>(in_window.size()) <= r.three_day_cap) continue;
      // The same airings seen from the next window are told once.
      if (std::includes(last.begin(), last.end(), in_window.begin(), in_window.end())) continue;
      needed = std::max(needed, static_cast<std::int64_t>(in_window.size()));
      cause.crowded.push_back({i, first, in_window});
      last = in_window;
    }
  }
  if (cause.crowded.empty()) return {};
  cause.least_change = static_cast<double>(needed);
  return {finding(Rule::three_day_cap, std::move(cause), RuleChange{{}, {}, needed, 1.0}, crowded_preselections)};
}

std::vector<Found> preselections_over_caps(const ChannelRules& r, const std::vector<ShowInfo>&) {
  double total = 0.0;
  std::vector<double> of_spot(static_cast<std::size_t>(r.spot_cnt), 0.0);
  std::vector<double> of_week(r.week_caps.size(), 0.0);
  for (const Placement& p : r.preselections) {
    const double price = r.selling_price(p.show, p.spot);
    total += price;
    of_spot[static_cast<std::size_t>(p.spot)] += price;
    for (int w : r.week_caps_of_day[static_cast<std::size_t>(p.day)]) of_week[static_cast<std::size_t>(w)] += price;
  }
  std::vector<Found> out;
  const BoundCause over = cause_of(BoundCause::Kind::preselections_over_cap);
  if (above(total, r.budget_ceiling)) {
    BoundCause cause = over;
    cause.over.push_back(excess(-1, 0, total, r.budget_ceiling));
    out.push_back(
        finding(Rule::budget_ceiling, std::move(cause), lifting({Rule::budget_ceiling}), preselections_over_caps));
  }
  BoundCause spots = over;
  for (int k = 0; k < r.spot_cnt; ++k) {
    const double cap = r.spot_caps[static_cast<std::size_t>(k)];
    if (above(of_spot[static_cast<std::size_t>(k)], cap))
      spots.over.push_back(excess(k, 0, of_spot[static_cast<std::size_t>(k)], cap));
  }
  if (!spots.over.empty())
    out.push_back(finding(Rule::spot_cap, std::move(spots), lifting({Rule::spot_cap}), preselections_over_caps));
  for (std::size_t w = 0; w < r.week_caps.size(); ++w) {
    const WeekCap& week = r.week_caps[w];
    // A week without budget rules its preselections out by itself.
    if (week.budget == 0.0 || !above(of_week[w], week.cap)) continue;
    BoundCause cause = over;
    cause.over.push_back(excess(-1, week.week, of_week[w], week.cap));
    out.push_back(finding(Rule::week_cap, std::move(cause), lifting({Rule::week_cap, week.week}),
                          preselections_over_caps, week.week));
  }
  return out;
}

bool selling_falls_short(const ChannelRules& r) { return short_of(selling_reach(r).most(), r.budget_floor); }

// The caps that hold the airings back, those below what their airings could sell for, each
// with what it must rise to at least when all of them rise by one factor for the caps to
// reach `floor`; `weeks` for the caps per week, whose weeks without days hold nothing back.
void capped(const std::vector<double>& caps, const std::vector<double>& airings, double floor,
            const std::vector<WeekCap>* weeks, BoundCause& cause) {
  const auto reach = [&](double t) {
    double sum = 0.0;
    for (std::size_t n = 0; n < caps.size(); ++n)
      sum += std::min(caps[n] < airings[n] ? t * caps[n] : caps[n], airings[n]);
    return sum;
  };
  std::optional<double> factor;
  if (!short_of(reach(largest_budget), floor)) {
    double lo = 1.0;
    double hi = largest_budget;
    for (int n = 0; n < factor_halvings; ++n) {
      const double mid = std::sqrt(lo * hi);
      (short_of(reach(mid), floor) ? lo : hi) = mid;
    }
    factor = hi;
  }
  for (std::size_t n = 0; n < caps.size(); ++n) {
    if ((weeks && (*weeks)[n].days.empty()) || caps[n] >= airings[n]) continue;
    CapExcess e = excess(weeks ? -1 : static_cast<int>(n), weeks ? (*weeks)[n].week : 0, airings[n], caps[n]);
    if (factor) e.need = std::min(*factor * caps[n], airings[n]);
    cause.over.push_back(e);
  }
}

// Which rule, lifted alone, lets the allowed airings sell for the window's lower side:
// the last in the keeping order, the one a planner would loosen first.
std::optional<Found> selling_held_back_by(const ChannelRules& r, BoundCause cause, Check check) {
  const auto lifts_it = [&](const RuleChange& change) { return !selling_falls_short(changed_rules(r, change)); };
  for (std::int64_t cap = r.three_day_cap + 1; cap <= 3; ++cap) {
    if (!lifts_it(RuleChange{{}, {}, cap, 1.0})) continue;
    cause.least_change = static_cast<double>(cap);
    return finding(Rule::three_day_cap, std::move(cause), RuleChange{{}, {}, cap, 1.0}, check);
  }
  if (r.pause && lifts_it(lifting({Rule::pause}))) return finding(Rule::pause, cause, lifting({Rule::pause}), check);
  if (lifts_it(lifting({Rule::flight_dates})))
    return finding(Rule::flight_dates, cause, lifting({Rule::flight_dates}), check);
  // The week whose cap, lifted, lets the airings sell most.
  std::optional<std::int64_t> week;
  double best = 0.0;
  for (const WeekCap& w : r.week_caps) {
    if (w.days.empty()) continue;
    const double most = selling_reach(changed_rules(r, lifting({Rule::week_cap, w.week}))).most();
    if (!short_of(most, r.budget_floor) && most > best) {
      best = most;
      week = w.week;
    }
  }
  if (week) {
    const SellingReach s = selling_reach(r);
    std::vector<double> caps;
    for (const WeekCap& w : r.week_caps) caps.push_back(w.days.empty() ? 0.0 : w.cap);
    capped(caps, s.week_airings, r.budget_floor, &r.week_caps, cause);
    return finding(Rule::week_cap, std::move(cause), lifting({Rule::week_cap, *week}), check, *week);
  }
  if (lifts_it(lifting({Rule::spot_cap}))) {
    capped(r.spot_caps, selling_reach(r).spot_airings, r.budget_floor, nullptr, cause);
    return finding(Rule::spot_cap, std::move(cause), lifting({Rule::spot_cap}), check);
  }
  return std::nullopt;
}

std::vector<Found> selling_out_of_reach(const ChannelRules& r, const std::vector<ShowInfo>&) {
  const SellingReach s = selling_reach(r);
  if (!short_of(s.most(), r.budget_floor)) return {};
  BoundCause cause = cause_of(BoundCause::Kind::selling_out_of_reach);
  cause.asked = r.budget_floor;
  cause.reach = s.most();
  cause.nothing_fits = s.nothing_fits();
  if (!cause.nothing_fits) {
    if (std::optional<Found> held = selling_held_back_by(r, cause, selling_out_of_reach)) return {*held};
  }
  return {finding(Rule::budget_floor, std::move(cause), lifting({Rule::budget_floor}), selling_out_of_reach)};
}

std::vector<Found> grps_out_of_reach(const ChannelRules& r, const std::vector<ShowInfo>&) {
  if (!r.grp_floor) return {};
  const double most = most_grps(r);
  if (!short_of(most, *r.grp_floor)) return {};
  BoundCause cause = cause_of(BoundCause::Kind::grps_out_of_reach);
  cause.asked = *r.grp_floor;
  cause.reach = most;
  return {finding(Rule::grp_target, std::move(cause), lifting({Rule::grp_target}), grps_out_of_reach)};
}

std::vector<Found> affinity_out_of_reach(const ChannelRules& r, const std::vector<ShowInfo>&) {
  if (r.target_aff <= 0.0) return {};
  const std::optional<double> best = best_affinity(r);
  if (!best || !short_of(*best, r.target_aff)) return {};
  BoundCause cause = cause_of(BoundCause::Kind::affinity_out_of_reach);
  cause.asked = r.target_aff;
  cause.reach = *best;
  return {finding(Rule::affinity, std::move(cause), lifting({Rule::affinity}), affinity_out_of_reach)};
}

// In this order: each bound is computed with what the ones before found changed, so that
// an impossible preselection does not count in what the preselections sell for, and the
// GRPs are measured on airings that can sell for the window.
constexpr Check checks[] = {impossible_preselections, crowded_preselections, preselections_over_caps,
                            selling_out_of_reach,     grps_out_of_reach,     affinity_out_of_reach};

RuleChange all_but(const std::vector<Found>& found, std::size_t skipped) {
  RuleChange change;
  for (std::size_t n = 0; n < found.size(); ++n) {
    if (n != skipped) change.add(found[n].part);
  }
  return change;
}

std::vector<Found> find_all(const ChannelRules& rules, const std::vector<ShowInfo>& shows) {
  std::vector<Found> found;
  for (const Check check : checks) {
    const ChannelRules r = changed_rules(rules, all_but(found, found.size()));
    for (Found& f : check(r, shows)) found.push_back(std::move(f));
  }
  return found;
}

std::optional<double> plan_affinity(const start::PlanTotals& plan) {
  return plan.grps() > 0.0 ? std::optional<double>(plan.affinity_slack() / plan.grps() + plan.rules().target_aff)
                           : std::nullopt;
}

// What the plans of the fills under the change reach: the most GRPs, the highest affinity
// of any of them; the caps that the first of them needs raised.
void measure_what_plans_reach(const ChannelModel& cm, const std::vector<start::PlanTotals>& plans,
                              std::vector<BlockingFamily>& families) {
  if (plans.empty()) return;
  for (BlockingFamily& b : families) {
    BoundCause& cause = *b.bound;
    for (const start::PlanTotals& plan : plans) {
      std::optional<double> reached;
      if (cause.kind == BoundCause::Kind::grps_out_of_reach) reached = plan.grps();
      if (cause.kind == BoundCause::Kind::affinity_out_of_reach) reached = plan_affinity(plan);
      if (reached && (!cause.found || *reached > *cause.found)) cause.found = reached;
    }
    if (cause.kind == BoundCause::Kind::selling_out_of_reach) found_in_plan(cm, plans.front().values(), cause);
  }
}

// Which way the client budget would have to move for the bounds to leave a plan possible.
struct Blocks {
  bool fixed = false;  // blocked whatever the budget
  bool more = false;   // by bounds that a larger budget lifts
  bool less = false;   // by bounds that a smaller one lifts
};

Blocks blocks_at(const ChannelRules& r, const std::vector<ShowInfo>& shows) {
  Blocks blocks;
  blocks.fixed = !impossible_preselections(r, shows).empty() || !crowded_preselections(r, shows).empty();
  blocks.more = !preselections_over_caps(r, shows).empty() || !grps_out_of_reach(r, shows).empty();
  blocks.less = !affinity_out_of_reach(r, shows).empty();
  const SellingReach selling = selling_reach(r);
  if (short_of(selling.most(), r.budget_floor)) (selling.nothing_fits() ? blocks.more : blocks.less) = true;
  return blocks;
}

}  // namespace

void found_in_plan(const ChannelModel& cm, const std::vector<double>& values, BoundCause& cause) {
  std::vector<double> spots(static_cast<std::size_t>(cm.spot_cnt), 0.0);
  std::vector<double> weeks(cm.rules.week_caps.size(), 0.0);
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) {
        if (std::nearbyint(values[cm.placement(i, j, k)]) != 1.0) continue;
        const double price = cm.rules.selling_price(i, k);
        spots[static_cast<std::size_t>(k)] += price;
        for (int w : cm.rules.week_caps_of_day[static_cast<std::size_t>(j)])
          weeks[static_cast<std::size_t>(w)] += price;
      }
    }
  }
  for (CapExcess& e : cause.over) {
    double sold = 0.0;
    if (e.spot >= 0) {
      sold = spots[static_cast<std::size_t>(e.spot)];
    } else {
      for (std::size_t w = 0; w < weeks.size(); ++w) {
        if (cm.rules.week_caps[w].week == e.week) sold = std::max(sold, weeks[w]);
      }
    }
    if (above(sold, e.cap)) e.found = sold;
  }
}

SingleNumberCauses single_number_causes(const ChannelModel& cm, const std::vector<ShowInfo>& shows) {
  const std::vector<Found> found = find_all(cm.rules, shows);
  SingleNumberCauses out;
  if (found.empty()) return out;
  for (std::size_t n = 0; n < found.size(); ++n) {
    BlockingFamily b = found[n].family;
    // Needed: the bound still blocks every plan with all the others changed.
    const std::vector<Found> again = found[n].check(changed_rules(cm.rules, all_but(found, n)), shows);
    b.proven = std::any_of(again.begin(), again.end(), [&](const Found& f) { return f.family.family == b.family; });
    out.families.push_back(std::move(b));
    out.parts.push_back(found[n].part);
    out.bounds.push_back(
        static_cast<int>(std::find(std::begin(checks), std::end(checks), found[n].check) - std::begin(checks)));
  }
  out.change = all_but(found, found.size());
  // Enough, when a plan keeps every rule under the change: from the fills, or else the
  // search on the shortfall of the closest.
  const ChannelRules changed = changed_rules(cm.rules, out.change);
  std::vector<start::PlanTotals> plans = start::fill_plans(cm, changed, false);
  if (plans.empty()) {
    start::PlanTotals nearest = start::nearest_plan(cm, changed);
    if (nearest.keeps_every_rule()) plans.push_back(std::move(nearest));
  }
  if (!plans.empty()) out.witness = plans.front().values();
  measure_what_plans_reach(cm, plans, out.families);
  return out;
}

bool still_needed(const ChannelModel& cm, const std::vector<ShowInfo>& shows, const SingleNumberCauses& causes,
                  std::size_t n, const std::vector<Family>& lifted) {
  RuleChange others{lifted, {}, std::nullopt, 1.0};
  for (std::size_t m = 0; m < causes.parts.size(); ++m) {
    if (m != n) others.add(causes.parts[m]);
  }
  const Check check = checks[static_cast<std::size_t>(causes.bounds[n])];
  const std::vector<Found> again = check(changed_rules(cm.rules, others), shows);
  return std::any_of(again.begin(), again.end(),
                     [&](const Found& f) { return f.family.family == causes.families[n].family; });
}

std::optional<BudgetReach> budget_reach(const ChannelModel& cm, const std::vector<ShowInfo>& shows,
                                        const RuleChange& others) {
  const auto at = [&](double factor) {
    RuleChange change = others;
    change.budget_factor *= factor;
    return blocks_at(changed_rules(cm.rules, change), shows);
  };
  const Blocks here = at(1.0);
  if (here.fixed || here.more == here.less) return std::nullopt;
  const bool raise = here.more;
  const auto blocked = [&](double factor) {
    const Blocks b = at(factor);
    return raise ? b.more : b.less;
  };
  // The factors between `near` (blocked) and `far` (not) close in on the nearest budget.
  const double budget = cm.rules.client_budget * others.budget_factor;
  double near = 1.0;
  double far = raise ? 2.0 : 0.5;
  while (blocked(far)) {
    near = far;
    far = raise ? 2.0 * far : 0.5 * far;
    if ((raise && far * budget > largest_budget) || (!raise && far < smallest_factor)) return std::nullopt;
  }
  for (int n = 0; n < budget_halvings && std::fabs(far - near) * budget > budget_precision; ++n) {
    const double mid = 0.5 * (near + far);
    (blocked(mid) ? near : far) = mid;
  }
  const Blocks there = at(far);
  if (there.fixed || (raise ? there.less : there.more)) return std::nullopt;
  // Every budget up to `near` is blocked; plans are looked for from `far` on.
  BudgetReach reach{raise, near * budget, std::nullopt, {}};
  for (const double step : witness_steps) {
    // The budget told to the planner, in cents, is the one the plan was found at.
    const double cents = far * budget * (raise ? 1.0 + step : 1.0 - step) * 100.0;
    const double client_budget = (raise ? std::ceil(cents - 1e-6) : std::floor(cents + 1e-6)) / 100.0;
    if (client_budget <= 0.0) break;
    RuleChange change = others;
    change.budget_factor *= client_budget / budget;
    const ChannelRules r = changed_rules(cm.rules, change);
    const start::PlanTotals plan = start::nearest_plan(cm, r);
    if (plan.keeps_every_rule()) {
      reach.with_plan = client_budget;
      reach.plan = plan.values();
      break;
    }
  }
  return reach;
}

}  // namespace spotplan::diagnosis
