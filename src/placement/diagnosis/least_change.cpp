#include "placement/diagnosis/least_change.h"

#include <algorithm>
#include <cmath>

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

// The budget factor nearest to 1, looked for below 1 (lower) or above it.
std::optional<double> budget_factor(const ChannelModel& cm, const ChannelFamilies& cf, const Diagnosis& d,
                                    const Family& family, bool lower, double seconds, bool integral,
                                    const Deadline& deadline, bool& cut_short) {
  SolveSetup setup = others_lifted(cf, d, family);
  for (std::size_t f = 0; f < cf.families.size(); ++f) {
    if (setup.treatment[f] == Treatment::keep && follows_budget(cf.families[f].rule))
      setup.treatment[f] = Treatment::scaled;
  }
  setup.factor_lower = lower ? 0.0 : 1.0;
  setup.factor_upper = lower ? 1.0 : lp::infinity;
  setup.factor_cost = lower ? -1.0 : 1.0;
  const Attempt a = attempt_within(cm, cf, setup, seconds, refine_gap, integral, deadline, cut_short);
  if (!a.has_plan) return std::nullopt;
  return a.values[budget_factor_column(cm)];
}

void nearest_budget(const ChannelModel& cm, const ChannelFamilies& cf, const TVInfo& tv_info, bool integral,
                    const Deadline& deadline, Diagnosis& d, BlockingFamily& b, double seconds) {
  const double budget = tv_info.client_budget_eur.value;
  // Below the window a lower budget may do; a budget that no airing fits into needs more.
  if (b.family.rule == Rule::budget_floor) {
    const auto lower = budget_factor(cm, cf, d, b.family, true, seconds, integral, deadline, d.out_of_time);
    if (lower && *lower > 1e-6) {
      b.nearest_budget = *lower * budget;
      return;
    }
  }
  const auto higher = budget_factor(cm, cf, d, b.family, false, seconds, integral, deadline, d.out_of_time);
  if (higher) b.nearest_budget = *higher * budget;
}

void best_affinity(const ChannelModel& cm, const ChannelFamilies& cf, const std::vector<ShowInfo>& shows, bool integral,
                   const Deadline& deadline, Diagnosis& d, BlockingFamily& b, double seconds) {
  std::optional<double> best = plan_affinity(cm, shows, b.plan);
  if (!best) return;
  SolveSetup setup = others_lifted(cf, d, b.family);
  const auto at = std::find(cf.families.begin(), cf.families.end(), b.family);
  setup.treatment[static_cast<std::size_t>(at - cf.families.begin())] = Treatment::lift;
  for (int round = 0; round < affinity_rounds; ++round) {
    // Minimise r × GRP − TRP: below zero means a plan of affinity above r.
    setup.objective = lp::LinearExpr{};
    for (int i = 0; i < cm.show_cnt; ++i) {
      const ShowInfo& show = shows[static_cast<std::size_t>(i)];
      const double coef = *best * show.cpp_coef - show.cpp_target_coef;
      for (int j = 0; j < cm.day_cnt; ++j) {
        for (int k = 0; k < cm.spot_cnt; ++k) setup.objective.add(cm.x(i, j, k), coef);
      }
    }
    const Attempt a =
        attempt_within(cm, cf, setup, seconds / affinity_rounds, refine_gap, integral, deadline, d.out_of_time);
    const std::optional<double> found = a.has_plan ? plan_affinity(cm, shows, a.values) : std::nullopt;
    if (!found || *found <= *best * (1.0 + 1e-9)) {
      // No plan does better than r when the search ended in time, or its bound says so.
      b.best_affinity_is_highest = (a.finished && a.has_plan) || a.bound >= -1e-9;
      break;
    }
    best = found;
  }
  b.best_affinity = best;
}

}  // namespace

int refinement_solves(const Family& family) {
  const bool refined =
      family.rule == Rule::budget_floor || family.rule == Rule::budget_ceiling || family.rule == Rule::affinity;
  return refined ? 1 : 0;
}

void refine_least_changes(const ChannelModel& cm, const ChannelFamilies& cf, const TVInfo& tv_info,
                          const std::vector<ShowInfo>& shows, bool integral, const Deadline& deadline, Diagnosis& d) {
  int solves_left = 0;
  for (const BlockingFamily& b : d.families) solves_left += refinement_solves(b.family);
  for (BlockingFamily& b : d.families) {
    if (refinement_solves(b.family) == 0) continue;
    const double seconds = deadline.remaining() / std::max(1, solves_left--);
    if (b.family.rule == Rule::affinity) {
      best_affinity(cm, cf, shows, integral, deadline, d, b, seconds);
    } else {
      nearest_budget(cm, cf, tv_info, integral, deadline, d, b, seconds);
    }
  }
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
