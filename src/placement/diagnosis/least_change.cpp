#include "placement/diagnosis/least_change.h"

#include <algorithm>
#include <cmath>

#include "placement/diagnosis/single_number_causes.h"

namespace spotplan::diagnosis {
namespace {

constexpr double refine_gap = 1e-4;
// Rounds of the affinity's series, at most: each solve finds the plan of best TRP − r × GRP
// for the best affinity r so far; a plan above zero raises r, none shows r the highest.
constexpr int affinity_rounds = 3;

bool follows_budget(Rule rule) {
  return rule == Rule::budget_floor || rule == Rule::budget_ceiling || rule == Rule::spot_cap || rule == Rule::week_cap;
}

// The set's families lifted, but `family`.
SolveSetup others_lifted(const ChannelFamilies& cf, const Diagnosis& d, const Family& family) {
  SolveSetup setup = keep_all(cf.families.size());
  for (const BlockingFamily& b : d.families) {
    if (b.family == family) continue;
    const auto at = std::find(cf.families.begin(), cf.families.end(), b.family);
    setup.treatment[static_cast<std::size_t>(at - cf.families.begin())] = Treatment::lift;
  }
  return setup;
}

// The budget factor nearest to 1, looked for below 1 (lower) or above it, with the
// families of `setup` that it keeps scaled by it; from `plan`, a plan at `plan_factor`,
// when one is known.
std::optional<double> budget_factor(const ChannelModel& cm, const ChannelFamilies& cf, SolveSetup setup, bool lower,
                                    double seconds, bool integral, const Deadline& deadline, bool& cut_short,
                                    const std::vector<double>& plan = {}, double plan_factor = 1.0) {
  for (std::size_t f = 0; f < cf.families.size(); ++f) {
    if (setup.treatment[f] == Treatment::keep && follows_budget(cf.families[f].rule))
      setup.treatment[f] = Treatment::scaled;
  }
  setup.factor_lower = lower ? 0.0 : 1.0;
  setup.factor_upper = lower ? 1.0 : lp::infinity;
  setup.factor_cost = lower ? -1.0 : 1.0;
  setup.factor_start = plan_factor;
  const Attempt a = attempt_within(cm, cf, setup, seconds, refine_gap, integral, deadline, cut_short, plan);
  if (!a.has_plan) return std::nullopt;
  return a.values[budget_factor_column(cm)];
}

void nearest_budget(const ChannelModel& cm, const ChannelFamilies& cf, const TVInfo& tv_info, bool integral,
                    const Deadline& deadline, Diagnosis& d, BlockingFamily& b, double seconds) {
  const double budget = tv_info.client_budget_eur.value;
  // Below the window a lower budget may do; a budget that no airing fits into needs more.
  if (b.family.rule == Rule::budget_floor) {
    const auto lower =
        budget_factor(cm, cf, others_lifted(cf, d, b.family), true, seconds, integral, deadline, d.out_of_time);
    if (lower && *lower > 1e-6) {
      b.nearest_budget = *lower * budget;
      return;
    }
  }
  const auto higher =
      budget_factor(cm, cf, others_lifted(cf, d, b.family), false, seconds, integral, deadline, d.out_of_time);
  if (higher) b.nearest_budget = *higher * budget;
}

// The highest affinity of a plan under `setup`, from that of `plan`, which the setup lets
// stand: a short series of searches, each starting from the best plan so far.
struct HighestAffinity {
  std::optional<double> affinity;
  bool shown_highest = false;  // no plan under the setup reaches more
};

HighestAffinity highest_affinity(const ChannelModel& cm, const ChannelFamilies& cf, const std::vector<ShowInfo>& shows,
                                 SolveSetup setup, std::vector<double> plan, bool integral, const Deadline& deadline,
                                 double seconds, bool& cut_short) {
  HighestAffinity highest{plan_affinity(cm, shows, plan), false};
  if (!highest.affinity) return highest;
  for (int round = 0; round < affinity_rounds; ++round) {
    // Minimise r × GRP − TRP: below zero means a plan of affinity above r.
    const double best = *highest.affinity;
    setup.objective = lp::LinearExpr{};
    for (int i = 0; i < cm.show_cnt; ++i) {
      const ShowInfo& show = shows[static_cast<std::size_t>(i)];
      const double coef = best * show.cpp_coef - show.cpp_target_coef;
      for (int j = 0; j < cm.day_cnt; ++j) {
        for (int k = 0; k < cm.spot_cnt; ++k) setup.objective.add(cm.x(i, j, k), coef);
      }
    }
    const Attempt a =
        attempt_within(cm, cf, setup, seconds / affinity_rounds, refine_gap, integral, deadline, cut_short, plan);
    const std::optional<double> found = a.has_plan ? plan_affinity(cm, shows, a.values) : std::nullopt;
    if (!found || *found <= best * (1.0 + 1e-9)) {
      // No plan does better than r when the search ended in time, or its bound says so.
      highest.shown_highest = (a.finished && a.has_plan) || a.bound >= -1e-9;
      break;
    }
    highest.affinity = found;
    plan = a.values;
  }
  return highest;
}

void best_affinity(const ChannelModel& cm, const ChannelFamilies& cf, const std::vector<ShowInfo>& shows, bool integral,
                   const Deadline& deadline, Diagnosis& d, BlockingFamily& b, double seconds) {
  SolveSetup setup = others_lifted(cf, d, b.family);
  const auto at = std::find(cf.families.begin(), cf.families.end(), b.family);
  setup.treatment[static_cast<std::size_t>(at - cf.families.begin())] = Treatment::lift;
  const HighestAffinity highest =
      highest_affinity(cm, cf, shows, setup, b.plan, integral, deadline, seconds, d.out_of_time);
  b.best_affinity = highest.affinity;
  b.best_affinity_is_highest = highest.shown_highest;
}

// The most GRPs of a plan under `setup`, from `plan`, which the setup lets stand: the plan
// found and what no plan exceeds, when the search tells.
void most_grps_found(const ChannelModel& cm, const ChannelFamilies& cf, const std::vector<ShowInfo>& shows,
                     SolveSetup setup, const std::vector<double>& plan, bool integral, const Deadline& deadline,
                     double seconds, bool& cut_short, BoundCause& cause) {
  setup.objective = lp::LinearExpr{};
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k)
        setup.objective.add(cm.x(i, j, k), -shows[static_cast<std::size_t>(i)].cpp_coef);
    }
  }
  const Attempt a = attempt_within(cm, cf, setup, seconds, refine_gap, integral, deadline, cut_short, plan);
  if (a.has_plan) cause.found = std::max(cause.found.value_or(0.0), -lp::evaluate(setup.objective, a.values));
  if (std::isfinite(a.bound)) cause.reach = std::min(cause.reach, -a.bound);
  if (cause.found) cause.reach = std::max(cause.reach, *cause.found);
}

}  // namespace

int refinement_solves(const Family& family) {
  const bool refined =
      family.rule == Rule::budget_floor || family.rule == Rule::budget_ceiling || family.rule == Rule::affinity;
  return refined ? 1 : 0;
}

void refine_least_changes(const ChannelModel& cm, const ChannelFamilies& cf, const TVInfo& tv_info,
                          const std::vector<ShowInfo>& shows, bool integral, const Deadline& deadline, Diagnosis& d) {
  // The families that the bounds found have their numbers from the bounds.
  const auto refined = [](const BlockingFamily& b) { return !b.bound && refinement_solves(b.family) > 0; };
  int solves_left = static_cast<int>(std::count_if(d.families.begin(), d.families.end(), refined));
  for (BlockingFamily& b : d.families) {
    if (!refined(b)) continue;
    const double seconds = deadline.remaining() / std::max(1, solves_left--);
    if (b.family.rule == Rule::affinity) {
      best_affinity(cm, cf, shows, integral, deadline, d, b, seconds);
    } else {
      nearest_budget(cm, cf, tv_info, integral, deadline, d, b, seconds);
    }
  }
}

namespace {

// The capped spots' or weeks' rise that lets a plan exist, found by making their caps
// elastic in `setup`, from `plan`, which the setup with them lifted lets stand: what the
// plan found sells there, and, when the search ended in time, that no plan needs less.
void least_cap_rise(const ChannelModel& cm, const ChannelFamilies& cf, SolveSetup setup,
                    const std::vector<double>& plan, bool integral, const Deadline& deadline, double seconds,
                    bool& cut_short, BoundCause& cause) {
  for (const CapExcess& e : cause.over) {
    const Family family = e.spot >= 0 ? Family{Rule::spot_cap, -1} : Family{Rule::week_cap, e.week};
    const auto at =
        static_cast<std::size_t>(std::find(cf.families.begin(), cf.families.end(), family) - cf.families.begin());
    if (at == cf.families.size()) return;
    setup.treatment[at] = Treatment::elastic;
    setup.slack_cost[at] = 1.0;
  }
  const Attempt a = attempt_within(cm, cf, setup, seconds, refine_gap, integral, deadline, cut_short, plan);
  if (!a.has_plan) return;
  for (CapExcess& e : cause.over) e.found.reset();
  found_in_plan(cm, a.values, cause);
  if (!a.finished) return;
  for (CapExcess& e : cause.over) e.need = e.found.value_or(e.cap);
}

}  // namespace

void tighten_bounds(const ChannelModel& cm, const ChannelFamilies& cf, const std::vector<ShowInfo>& shows,
                    const SingleNumberCauses& causes, bool integral, const Deadline& deadline, double seconds,
                    Diagnosis& d) {
  if (causes.witness.empty()) return;
  const auto caps = [](const BlockingFamily& b) {
    return b.bound->kind == BoundCause::Kind::selling_out_of_reach &&
           (b.family.rule == Rule::spot_cap || b.family.rule == Rule::week_cap);
  };
  const auto budget = [](const BlockingFamily& b) { return b.nearest_budget && !b.plan.empty(); };
  const auto tightened = [&](const BlockingFamily& b) {
    return b.bound && (b.bound->kind == BoundCause::Kind::grps_out_of_reach ||
                       b.bound->kind == BoundCause::Kind::affinity_out_of_reach || caps(b) || budget(b));
  };
  int left = static_cast<int>(std::count_if(d.families.begin(), d.families.end(), tightened));
  const double end = deadline.elapsed() + seconds;
  for (std::size_t n = 0; n < causes.families.size(); ++n) {
    BlockingFamily& b = d.families[n];
    if (!tightened(b)) continue;
    RuleChange others;
    for (std::size_t m = 0; m < causes.parts.size(); ++m) {
      if (m != n) others.add(causes.parts[m]);
    }
    SolveSetup setup = setup_for(cm, cf, others);
    const double share = std::max(0.0, end - deadline.elapsed()) / std::max(1, left--);
    if (budget(b)) {
      // The budget's rows follow the factor; the bounds' plan lies at the nearest budget.
      const double client_budget = cm.rules.client_budget;
      const bool raise = *b.nearest_budget > client_budget;
      const auto factor = budget_factor(cm, cf, setup, !raise, share, integral, deadline, d.out_of_time, b.plan,
                                        *b.nearest_budget / client_budget);
      if (factor && (raise ? *factor * client_budget < *b.nearest_budget : *factor * client_budget > *b.nearest_budget))
        b.nearest_budget = *factor * client_budget;
      continue;
    }
    const auto at = std::find(cf.families.begin(), cf.families.end(), b.family);
    setup.treatment[static_cast<std::size_t>(at - cf.families.begin())] = Treatment::lift;
    BoundCause& cause = *b.bound;
    if (cause.kind == BoundCause::Kind::grps_out_of_reach) {
      most_grps_found(cm, cf, shows, setup, causes.witness, integral, deadline, share, d.out_of_time, cause);
      continue;
    }
    if (caps(b)) {
      least_cap_rise(cm, cf, setup, causes.witness, integral, deadline, share, d.out_of_time, cause);
      continue;
    }
    const HighestAffinity highest =
        highest_affinity(cm, cf, shows, setup, causes.witness, integral, deadline, share, d.out_of_time);
    if (highest.affinity) cause.found = std::max(cause.found.value_or(0.0), *highest.affinity);
    if (highest.shown_highest && cause.found) cause.reach = *cause.found;
  }
}

std::optional<BudgetAlone> budget_alone(const ChannelModel& cm, const ChannelFamilies& cf,
                                        const std::optional<BudgetReach>& reach, bool integral,
                                        const Deadline& deadline, Diagnosis& d) {
  if (reach && reach->with_plan) {
    // The bounds' plan lies a step beyond their limit: a search from it may come nearer.
    const double budget = cm.rules.client_budget;
    double nearest = *reach->with_plan;
    const auto factor = budget_factor(cm, cf, keep_all(cf.families.size()), !reach->raise, deadline.remaining(),
                                      integral, deadline, d.out_of_time, reach->plan, nearest / budget);
    if (factor && (reach->raise ? *factor * budget < nearest : *factor * budget > nearest)) nearest = *factor * budget;
    return BudgetAlone{reach->raise, nearest, reach->bound};
  }
  // Nothing lifted, the budget and every rule that follows from it scaled, each way that
  // the bounds leave open: the nearest factor of a plan.
  std::optional<double> nearest;
  for (const bool lower : {true, false}) {
    if (reach && reach->raise == lower) continue;
    const auto factor = budget_factor(cm, cf, keep_all(cf.families.size()), lower, 0.5 * deadline.remaining(), integral,
                                      deadline, d.out_of_time);
    if (factor && *factor > 1e-6 && (!nearest || std::fabs(std::log(*factor)) < std::fabs(std::log(*nearest))))
      nearest = factor;
  }
  // Without a plan, what the bounds tell of the budget still comes first.
  if (!nearest) return reach ? std::optional(BudgetAlone{reach->raise, std::nullopt, reach->bound}) : std::nullopt;
  return BudgetAlone{*nearest > 1.0, *nearest * cm.rules.client_budget,
                     reach ? std::optional(reach->bound) : std::nullopt};
}

std::optional<double> plan_affinity(const ChannelModel& cm, const std::vector<ShowInfo>& shows,
                                    const std::vector<double>& values) {
  if (values.size() < cm.placement(cm.show_cnt, 0, 0)) return std::nullopt;
  double grp = 0.0;
  double trp = 0.0;
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) {
        if (std::nearbyint(values[cm.placement(i, j, k)]) != 1.0) continue;
        grp += shows[static_cast<std::size_t>(i)].cpp_coef;
        trp += shows[static_cast<std::size_t>(i)].cpp_target_coef;
      }
    }
  }
  if (grp <= 0.0) return std::nullopt;
  return trp / grp;
}

}  // namespace spotplan::diagnosis
