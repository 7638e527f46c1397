#include "placement/start_plan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "placement/campaign_calendar.h"
#include "placement/plan_limits.h"
#include "placement/solver_status.h"

namespace spotplan {
namespace {

struct Placement {
  int show = 0;
  int day = 0;
  int spot = 0;
};

struct WeekCap {
  std::vector<int> days;
  double cap = 0.0;
};

// What the rows of the model need to know about a channel, in plain numbers.
struct Rules {
  double budget = 0.0;
  std::vector<double> spot_caps;
  std::vector<WeekCap> week_caps;
  std::vector<std::vector<int>> caps_of_day;  // indexes into week_caps
  double target_aff = 0.0;
  double grp_floor = -std::numeric_limits<double>::infinity();
  double pt_share = 0.0;
  int three_day_cap = 0;
};

Rules channel_rules(const ChannelModel& cm, const std::string& tv, const BriefInfo& brief) {
  const TVInfo& tv_info = brief.tvs_info.at(tv);
  Rules r;
  r.budget = tv_info.client_budget_eur.value;
  for (const SpotInfo& spot : brief.spots_info)
    r.spot_caps.push_back(plan_limits::spot_cap * r.budget * spot.share.value);
  std::vector<int> week_numbers;
  for (int j = 0; j < cm.day_cnt; ++j)
    week_numbers.push_back(iso_week_number(*brief.start_date + std::chrono::days{j}));
  r.caps_of_day.resize(static_cast<std::size_t>(cm.day_cnt));
  for (const auto& [week, share] : brief.week_budgets_share) {
    std::vector<int> days = days_of_brief_week(week, week_numbers);
    if (days.empty()) continue;
    for (int j : days) r.caps_of_day[static_cast<std::size_t>(j)].push_back(static_cast<int>(r.week_caps.size()));
    r.week_caps.push_back({std::move(days), plan_limits::week_cap * share * r.budget});
  }
  r.target_aff = tv_info.target_aff.value;
  if (tv_info.target_grp) r.grp_floor = plan_limits::grp_floor * tv_info.target_grp->value;
  r.pt_share = brief.pt_share.value;
  r.three_day_cap = static_cast<int>(brief.max_same_show_in_3_days);
  return r;
}

// A plan being built, with the running totals that the rows test.
class Plan {
 public:
  Plan(const ChannelModel& cm, const Rules& rules, const std::vector<ShowInfo>& shows)
      : cm_(cm), rules_(rules), shows_(shows) {
    choice_.assign(static_cast<std::size_t>(cm.show_cnt * cm.day_cnt), -1);
    fixed_.assign(choice_.size(), false);
    spot_value_.assign(static_cast<std::size_t>(cm.spot_cnt), 0.0);
    week_value_.assign(rules.week_caps.size(), 0.0);
    show_grp_.assign(static_cast<std::size_t>(cm.show_cnt), 0.0);
    daily_.assign(static_cast<std::size_t>(cm.day_cnt), 0);
    pair_counted_.assign(static_cast<std::size_t>(cm.day_cnt), false);
    for (const auto& entry : cm.daily_consistency_abs_diff) {
      pair_counted_[static_cast<std::size_t>(entry.first)] = true;
      counted_pairs_.push_back(static_cast<std::size_t>(entry.first));
    }
  }

  double price(int i, int k) const {
    return cm_.show_spot_selling_prices[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
  }
  int spot_at(int i, int j) const { return choice_[slot(i, j)]; }
  bool is_fixed(int i, int j) const { return fixed_[slot(i, j)]; }
  double selling() const { return selling_; }
  double grp() const { return grp_; }
  double affinity_slack() const { return trp_ - rules_.target_aff * grp_; }
  bool prime_time_behind() const { return pt_grp_ < rules_.pt_share * grp_; }

  // The budget floor and the targets, which adding placements alone does not keep.
  bool meets_floors() const {
    return selling_ >= plan_limits::budget_low * rules_.budget && affinity_slack() >= 0.0 && grp_ >= rules_.grp_floor;
  }

  // The model's objective for this plan: buying cost and the weighted penalties.
  double objective() const {
    double daily_diff = 0.0;
    for (const std::size_t j : counted_pairs_) daily_diff += std::abs(daily_[j] - daily_[j + 1]);
    const double most = std::max(0.0, *std::max_element(show_grp_.begin(), show_grp_.end()));
    return buying_ + 1000.0 * std::fabs(pt_grp_ - rules_.pt_share * grp_) + 10.0 * daily_diff + 10.0 * most;
  }

  // What adding the placement does to the objective: its buying price, the change of the
  // prime-time deviation and of the largest show total.
  double added_objective(const Placement& p) const {
    const ShowInfo& show = shows_[static_cast<std::size_t>(p.show)];
    const double g = show.cpp_coef;
    const double before = std::fabs(pt_grp_ - rules_.pt_share * grp_);
    const double after = std::fabs(pt_grp_ + (show.pt.value_or(false) ? g : 0.0) - rules_.pt_share * (grp_ + g));
    const double most = std::max(0.0, *std::max_element(show_grp_.begin(), show_grp_.end()));
    const double show_after = show_grp_[static_cast<std::size_t>(p.show)] + g;
    return cm_.show_spot_buying_prices[static_cast<std::size_t>(p.show)][static_cast<std::size_t>(p.spot)] +
           1000.0 * (after - before) + 10.0 * std::max(0.0, show_after - most);
  }

  double most_show_grp() const { return std::max(0.0, *std::max_element(show_grp_.begin(), show_grp_.end())); }

  // What adding the placement does to the objective, in constant time; `most` is
  // most_show_grp() of the plan as it stands.
  double add_delta(const Placement& p, double most) const {
    const ShowInfo& show = shows_[static_cast<std::size_t>(p.show)];
    const double g = show.cpp_coef;
    const double before = std::fabs(pt_grp_ - rules_.pt_share * grp_);
    const double after = std::fabs(pt_grp_ + (show.pt.value_or(false) ? g : 0.0) - rules_.pt_share * (grp_ + g));
    const auto j = static_cast<std::size_t>(p.day);
    double daily = 0.0;
    if (j > 0 && pair_counted_[j - 1])
      daily += std::abs(daily_[j] + 1 - daily_[j - 1]) - std::abs(daily_[j] - daily_[j - 1]);
    if (j + 1 < daily_.size() && pair_counted_[j])
      daily += std::abs(daily_[j] + 1 - daily_[j + 1]) - std::abs(daily_[j] - daily_[j + 1]);
    const double show_after = show_grp_[static_cast<std::size_t>(p.show)] + g;
    return cm_.show_spot_buying_prices[static_cast<std::size_t>(p.show)][static_cast<std::size_t>(p.spot)] +
           1000.0 * (after - before) + 10.0 * daily + 10.0 * std::max(0.0, show_after - most);
  }

  // meets_floors() once the placement is added.
  bool floors_after_add(const Placement& p) const {
    const ShowInfo& show = shows_[static_cast<std::size_t>(p.show)];
    const double grp = grp_ + show.cpp_coef;
    return selling_ + price(p.show, p.spot) >= plan_limits::budget_low * rules_.budget &&
           trp_ + show.cpp_target_coef - rules_.target_aff * grp >= 0.0 && grp >= rules_.grp_floor;
  }

  bool can_add(const Placement& p) const {
    const auto [i, j, k] = p;
    if (spot_at(i, j) != -1 || cm_.allowed_counts[cm_.placement(i, j, k)] == 0) return false;
    const double value = price(i, k);
    if (selling_ + value > plan_limits::budget_high * rules_.budget) return false;
    if (spot_value_[static_cast<std::size_t>(k)] + value > rules_.spot_caps[static_cast<std::size_t>(k)]) return false;
    for (int c : rules_.caps_of_day[static_cast<std::size_t>(j)]) {
      if (week_value_[static_cast<std::size_t>(c)] + value > rules_.week_caps[static_cast<std::size_t>(c)].cap)
        return false;
    }
    for (int first = std::max(0, j - 2); first <= std::min(j, cm_.day_cnt - 3); ++first) {
      int airings = 1;
      for (int d = first; d < first + 3; ++d) airings += spot_at(i, d) != -1 ? 1 : 0;
      if (airings > rules_.three_day_cap) return false;
    }
    return true;
  }

  void add(const Placement& p, bool fixed = false) {
    choice_[slot(p.show, p.day)] = p.spot;
    fixed_[slot(p.show, p.day)] = fixed;
    change(p, 1.0);
  }

  void remove(int i, int j) {
    const Placement p{i, j, spot_at(i, j)};
    choice_[slot(i, j)] = -1;
    change(p, -1.0);
  }

  // One value per model variable: placements, daily counts and their differences, the
  // prime-time deviation and the per-show maximum, each as its rows require.
  std::vector<double> values() const {
    std::vector<double> v(cm_.model.variables.size(), 0.0);
    std::vector<double> daily(static_cast<std::size_t>(cm_.day_cnt), 0.0);
    double all_grps = 0.0;
    double pt_grps = 0.0;
    double most_show_grps = 0.0;
    for (int i = 0; i < cm_.show_cnt; ++i) {
      const ShowInfo& show = shows_[static_cast<std::size_t>(i)];
      double show_grps = 0.0;
      for (int j = 0; j < cm_.day_cnt; ++j) {
        const int k = spot_at(i, j);
        if (k == -1) continue;
        v[cm_.placement(i, j, k)] = 1.0;
        daily[static_cast<std::size_t>(j)] += 1.0;
        show_grps += show.cpp_coef;
      }
      all_grps += show_grps;
      if (show.pt.value_or(false)) pt_grps += show_grps;
      most_show_grps = std::max(most_show_grps, show_grps);
    }
    // A hair above the exact value, so that rounding in the sums cannot break a row.
    constexpr double margin = 1e-9;
    v[static_cast<std::size_t>(cm_.pt_grps_diff)] = std::fabs(pt_grps - rules_.pt_share * all_grps) + margin;
    v[static_cast<std::size_t>(cm_.max_grps_per_show)] = most_show_grps + margin;
    for (const auto& [j, var] : cm_.daily_consistency)
      v[static_cast<std::size_t>(var)] = daily[static_cast<std::size_t>(j)];
    for (const auto& [j, var] : cm_.daily_consistency_abs_diff) {
      v[static_cast<std::size_t>(var)] =
          std::fabs(daily[static_cast<std::size_t>(j)] - daily[static_cast<std::size_t>(j + 1)]);
    }
    return v;
  }

 private:
  std::size_t slot(int i, int j) const { return static_cast<std::size_t>(i * cm_.day_cnt + j); }

  void change(const Placement& p, double sign) {
    const ShowInfo& show = shows_[static_cast<std::size_t>(p.show)];
    const double value = sign * price(p.show, p.spot);
    selling_ += value;
    spot_value_[static_cast<std::size_t>(p.spot)] += value;
    for (int c : rules_.caps_of_day[static_cast<std::size_t>(p.day)]) week_value_[static_cast<std::size_t>(c)] += value;
    buying_ += sign * cm_.show_spot_buying_prices[static_cast<std::size_t>(p.show)][static_cast<std::size_t>(p.spot)];
    show_grp_[static_cast<std::size_t>(p.show)] += sign * show.cpp_coef;
    daily_[static_cast<std::size_t>(p.day)] += sign > 0.0 ? 1 : -1;
    grp_ += sign * show.cpp_coef;
    trp_ += sign * show.cpp_target_coef;
    if (show.pt.value_or(false)) pt_grp_ += sign * show.cpp_coef;
  }

  const ChannelModel& cm_;
  const Rules& rules_;
  const std::vector<ShowInfo>& shows_;
  std::vector<int> choice_;
  std::vector<bool> fixed_;
  std::vector<double> spot_value_;
  std::vector<double> week_value_;
  std::vector<double> show_grp_;
  std::vector<int> daily_;
  std::vector<bool> pair_counted_;          // the objective weighs the change from day j to j + 1
  std::vector<std::size_t> counted_pairs_;  // the days j of those changes
  double selling_ = 0.0;
  double buying_ = 0.0;
  double grp_ = 0.0;
  double trp_ = 0.0;
  double pt_grp_ = 0.0;
};

// Selling price per GRP: the cheapest GRPs come first. A show without GRPs comes last.
double price_per_grp(const ChannelModel& cm, const std::vector<ShowInfo>& shows, const Placement& p) {
  const double grp = shows[static_cast<std::size_t>(p.show)].cpp_coef;
  const double price = cm.show_spot_selling_prices[static_cast<std::size_t>(p.show)][static_cast<std::size_t>(p.spot)];
  return grp > 0.0 ? price / grp : std::numeric_limits<double>::infinity();
}

double affinity_of(const ShowInfo& show) {
  return show.cpp_coef > 0.0 ? show.cpp_target_coef / show.cpp_coef : std::numeric_limits<double>::infinity();
}

// Every placement that no rule forbids outright, cheapest GRPs first.
std::vector<Placement> candidates(const ChannelModel& cm, const std::vector<ShowInfo>& shows) {
  std::vector<Placement> all;
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) {
        if (cm.allowed_counts[cm.placement(i, j, k)] != 0) all.push_back({i, j, k});
      }
    }
  }
  std::stable_sort(all.begin(), all.end(), [&](const Placement& a, const Placement& b) {
    return price_per_grp(cm, shows, a) < price_per_grp(cm, shows, b);
  });
  return all;
}

struct Greedy {
  bool balance_prime_time = true;
  bool mind_affinity = true;
  // Takes, among the cheapest placements of each kind, the one that adds least to the
  // objective per euro sold, instead of keeping the prime-time share exactly.
  bool by_objective = false;
};

// Fills the plan up to just under the middle of the budget window, taking the cheapest
// GRPs that every cap still allows; keeps the prime-time share and the affinity on track
// where it can choose.
void fill(Plan& plan, const Rules& rules, const std::vector<ShowInfo>& shows, const std::vector<Placement>& order,
          const Greedy& how) {
  const double enough = 0.99 * rules.budget;
  std::vector<std::size_t> next(4, 0);  // per queue: prime time or not, affinity above target or not
  const auto queue_of = [&](const Placement& p) {
    const ShowInfo& show = shows[static_cast<std::size_t>(p.show)];
    return (show.pt.value_or(false) ? 2 : 0) + (affinity_of(show) >= rules.target_aff ? 1 : 0);
  };
  const auto front = [&](int q) -> const Placement* {
    for (std::size_t& n = next[static_cast<std::size_t>(q)]; n < order.size(); ++n) {
      if (queue_of(order[n]) == q && plan.can_add(order[n])) return &order[n];
    }
    return nullptr;
  };
  while (plan.selling() < enough && how.by_objective) {
    const bool want_affinity = how.mind_affinity && plan.affinity_slack() < 0.0;
    const Placement* pick = nullptr;
    double pick_score = std::numeric_limits<double>::infinity();
    for (const std::vector<int>& queues :
         {want_affinity ? std::vector<int>{1, 3} : std::vector<int>{0, 1, 2, 3}, std::vector<int>{0, 1, 2, 3}}) {
      for (int q : queues) {
        const Placement* p = front(q);
        if (!p) continue;
        const double score = plan.added_objective(*p) / std::max(plan.price(p->show, p->spot), 1e-9);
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
  while (plan.selling() < enough) {
    const Placement* pick = nullptr;
    const bool want_pt = how.balance_prime_time && plan.prime_time_behind();
    const bool want_affinity = how.mind_affinity && plan.affinity_slack() < 0.0;
    // Preferred queues first, then any other.
    std::vector<int> queues;
    for (int pt : {want_pt ? 2 : 0, want_pt ? 0 : 2}) {
      if (!how.balance_prime_time && pt == 2 && !queues.empty()) break;
      if (want_affinity) {
        queues.insert(queues.end(), {pt + 1, pt});
      } else {
        queues.push_back(-1 - pt);  // the cheaper of the two affinity queues
      }
    }
    for (int q : queues) {
      if (q < 0) {
        const int pt = -1 - q;
        const Placement* low = front(pt);
        const Placement* high = front(pt + 1);
        if (low && high) {
          pick = (low - order.data()) < (high - order.data()) ? low : high;
        } else {
          pick = low ? low : high;
        }
      } else {
        pick = front(q);
      }
      if (pick) break;
    }
    if (!how.balance_prime_time && !pick) {
      for (int q = 0; q < 4 && !pick; ++q) pick = front(q);
    }
    if (!pick) return;
    plan.add(*pick);
  }
}

// Adds the first placement of the order that fits and passes the test.
template <class Test>
bool add_first(Plan& plan, const std::vector<Placement>& order, Test test) {
  for (const Placement& p : order) {
    if (plan.can_add(p) && test(p)) {
      plan.add(p);
      return true;
    }
  }
  return false;
}

// Removes the free placement that the ranking puts last, and says which it was.
template <class Rank>
std::optional<Placement> remove_worst(Plan& plan, const ChannelModel& cm, Rank rank) {
  std::optional<Placement> worst;
  double worst_rank = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      const int k = plan.spot_at(i, j);
      if (k == -1 || plan.is_fixed(i, j)) continue;
      const double r = rank(Placement{i, j, k});
      if (r > worst_rank) {
        worst_rank = r;
        worst = Placement{i, j, k};
      }
    }
  }
  if (worst) plan.remove(worst->show, worst->day);
  return worst;
}

// Swaps placements until the budget floor, the affinity and the GRP target hold: low
// affinity out and high affinity in, dear GRPs out and cheap ones in.
void repair(Plan& plan, const ChannelModel& cm, const Rules& rules, const std::vector<ShowInfo>& shows,
            const std::vector<Placement>& order) {
  const double floor = plan_limits::budget_low * rules.budget;
  const auto affinity = [&](const Placement& p) { return affinity_of(shows[static_cast<std::size_t>(p.show)]); };
  const auto per_grp = [&](const Placement& p) { return price_per_grp(cm, shows, p); };
  // An airing that keeps the affinity met, or brings it closer.
  const auto keeps_affinity = [&](const Placement& p) {
    const ShowInfo& show = shows[static_cast<std::size_t>(p.show)];
    const double gain = show.cpp_target_coef - rules.target_aff * show.cpp_coef;
    return plan.affinity_slack() + gain >= 0.0 || gain > 0.0;
  };
  const int most_steps = 4 * cm.show_cnt * cm.day_cnt;
  for (int step = 0; step < most_steps; ++step) {
    if (plan.selling() < floor) {
      if (add_first(plan, order, keeps_affinity)) continue;
      // Nothing fits: make room by dropping the dearest GRPs.
      if (!remove_worst(plan, cm, per_grp)) return;
      if (!add_first(plan, order, [](const Placement&) { return true; })) return;
      continue;
    }
    if (plan.affinity_slack() < 0.0) {
      if (!remove_worst(plan, cm, [&](const Placement& p) { return -affinity(p); })) return;
      continue;
    }
    if (plan.grp() < rules.grp_floor) {
      const std::optional<Placement> dear = remove_worst(plan, cm, per_grp);
      if (!dear) return;
      const double dear_per_grp = per_grp(*dear);
      const bool swapped =
          add_first(plan, order, [&](const Placement& p) { return per_grp(p) < dear_per_grp && keeps_affinity(p); });
      if (!swapped) {
        plan.add(*dear);
        return;
      }
      continue;
    }
    return;
  }
}

// First-improvement local search on the objective: drop an airing, move it to another
// day of its show, or give its day to another show or spot; every step keeps every rule.
void improve(Plan& plan, const ChannelModel& cm) {
  constexpr double gain = 1e-6;
  long tries_left = 400000;
  double best = plan.objective();
  const auto keep_if_better = [&](const Placement& undo_from, const std::optional<Placement>& undo_to) {
    if (plan.meets_floors() && plan.objective() < best - gain) {
      best = plan.objective();
      return true;
    }
    if (undo_to) plan.remove(undo_to->show, undo_to->day);
    plan.add(undo_from);
    return false;
  };
  for (int pass = 0; pass < 3 && tries_left > 0; ++pass) {
    bool improved = false;
    for (int i = 0; i < cm.show_cnt && tries_left > 0; ++i) {
      for (int j = 0; j < cm.day_cnt && tries_left > 0; ++j) {
        const int k = plan.spot_at(i, j);
        if (k == -1 || plan.is_fixed(i, j)) continue;
        const Placement here{i, j, k};
        plan.remove(i, j);
        --tries_left;
        if (keep_if_better(here, std::nullopt)) {
          improved = true;
          continue;
        }
        plan.remove(i, j);
        bool moved = false;
        for (int j2 = 0; j2 < cm.day_cnt && !moved; ++j2) {
          const Placement there{i, j2, k};
          if (j2 == j || !plan.can_add(there)) continue;
          --tries_left;
          plan.add(there);
          moved = keep_if_better(here, there);
          if (!moved) plan.remove(i, j);
        }
        for (int i2 = 0; i2 < cm.show_cnt && !moved; ++i2) {
          for (int k2 = 0; k2 < cm.spot_cnt && !moved; ++k2) {
            const Placement there{i2, j, k2};
            if ((i2 == i && k2 == k) || !plan.can_add(there)) continue;
            --tries_left;
            plan.add(there);
            moved = keep_if_better(here, there);
            if (!moved) plan.remove(i, j);
          }
        }
        if (!moved) plan.add(here);
        improved = improved || moved;
      }
    }
    if (!improved) break;
  }
}

// Placements that the local searches may still weigh: a measure of work that, unlike a
// clock, gives every run on the same channel the same plan.
struct Budget {
  long left = 0;
  bool spent() const { return left <= 0; }
  void take(std::size_t n) { left -= static_cast<long>(n); }
};

// Best-improvement exchange search: each free airing in turn is dropped, kept out, or
// exchanged for the placement anywhere in the channel that lowers the objective most;
// plain additions are tried too. Every step keeps every rule. Stops when the budget is spent.
void exchange(Plan& plan, const ChannelModel& cm, const std::vector<Placement>& order, Budget& budget,
              const std::vector<bool>& days_weighed) {
  constexpr double gain = 1e-6;
  const auto best_addition = [&](double objective, double& best) {
    const double most = plan.most_show_grp();
    const Placement* pick = nullptr;
    budget.take(order.size());
    for (const Placement& p : order) {
      if (!plan.floors_after_add(p) || !plan.can_add(p)) continue;
      const double v = objective + plan.add_delta(p, most);
      if (v < best - gain) {
        best = v;
        pick = &p;
      }
    }
    return pick;
  };
  for (int pass = 0; pass < 50 && !budget.spent(); ++pass) {
    bool improved = false;
    double current = plan.objective();
    if (double best = current; const Placement* p = best_addition(current, best)) {
      plan.add(*p);
      current = plan.objective();
      improved = true;
    }
    for (int i = 0; i < cm.show_cnt && !budget.spent(); ++i) {
      for (int j = 0; j < cm.day_cnt; ++j) {
        const int k = plan.spot_at(i, j);
        if (k == -1 || plan.is_fixed(i, j) || !days_weighed[static_cast<std::size_t>(j)]) continue;
        plan.remove(i, j);
        const double without = plan.objective();
        double best = current;
        const bool drop = plan.meets_floors() && without < best - gain;
        if (drop) best = without;
        const Placement* in = best_addition(without, best);
        if (in) {
          plan.add(*in);
        } else if (!drop) {
          plan.add({i, j, k});
          continue;
        }
        current = plan.objective();
        improved = true;
      }
    }
    if (!improved) break;
  }
}

// Iterated exchange search: takes a few random free airings out of the best plan, refills
// it to the budget floor and the targets with the airings that add least to the objective,
// runs the exchange search and keeps the result when it is cheaper. Seeded, so the same
// channel always gets the same plan.
void kick_and_exchange(std::optional<Plan>& best, const ChannelModel& cm, const std::vector<Placement>& order,
                       Budget& budget) {
  std::mt19937 random(12345);
  constexpr double gain = 1e-6;
  // Kicks in a row without a cheaper plan after which the search gives up.
  constexpr int most_idle_kicks = 300;
  for (int idle = 0; !budget.spent() && idle < most_idle_kicks; ++idle) {
    std::optional<Plan> trial;
    trial.emplace(*best);
    std::vector<Placement> free;
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int j = 0; j < cm.day_cnt; ++j) {
        if (trial->spot_at(i, j) != -1 && !trial->is_fixed(i, j)) free.push_back({i, j, trial->spot_at(i, j)});
      }
    }
    if (free.empty()) return;
    std::shuffle(free.begin(), free.end(), random);
    const std::size_t out = std::min<std::size_t>(free.size(), 2 + random() % 4);
    // Only airings on the days the kick touched, and their neighbours, are weighed again.
    std::vector<bool> days(static_cast<std::size_t>(cm.day_cnt), false);
    const auto touch = [&](int j) {
      for (int d = std::max(0, j - 1); d <= std::min(cm.day_cnt - 1, j + 1); ++d)
        days[static_cast<std::size_t>(d)] = true;
    };
    for (std::size_t n = 0; n < out; ++n) {
      trial->remove(free[n].show, free[n].day);
      touch(free[n].day);
    }
    // Some randomly chosen airings in, then the cheapest additions up to the floors.
    std::uniform_int_distribution<std::size_t> any(0, order.size() - 1);
    for (std::size_t n = 0, tries = 0; n < out / 2 && tries < 50; ++tries) {
      const Placement& p = order[any(random)];
      if (trial->can_add(p)) {
        trial->add(p);
        touch(p.day);
        ++n;
      }
    }
    while (!trial->meets_floors()) {
      const double most = trial->most_show_grp();
      const Placement* pick = nullptr;
      double pick_delta = std::numeric_limits<double>::infinity();
      budget.take(order.size());
      for (const Placement& p : order) {
        if (!trial->can_add(p)) continue;
        const double d = trial->add_delta(p, most) / std::max(trial->price(p.show, p.spot), 1e-9);
        if (d < pick_delta) {
          pick_delta = d;
          pick = &p;
        }
      }
      if (!pick) break;
      trial->add(*pick);
      touch(pick->day);
    }
    if (!trial->meets_floors()) continue;
    exchange(*trial, cm, order, budget, days);
    if (trial->meets_floors() && trial->objective() < best->objective() - gain) {
      best.reset();
      best.emplace(*trial);
      idle = -1;
    }
  }
}

// How far the plan falls short of the budget floor, the affinity and the GRP target, each
// relative to its size; 0 when it meets all three.
double shortfall(const Plan& plan, const Rules& rules) {
  double missing =
      std::max(0.0, plan_limits::budget_low * rules.budget - plan.selling()) / std::max(rules.budget, 1e-9);
  missing += std::max(0.0, -plan.affinity_slack()) / std::max(rules.target_aff * plan.grp(), 1e-9);
  if (rules.grp_floor > 0.0) missing += std::max(0.0, rules.grp_floor - plan.grp()) / rules.grp_floor;
  return missing;
}

// For channels whose shows can carry little more than the budget, where the fills strand
// the last euros and GRPs in airings that the caps leave no room for: an exchange search
// on the shortfall alone (each free airing dropped, kept out or exchanged for the
// placement anywhere that lowers the shortfall most; plain additions too), with seeded
// random kicks out of dead ends. Every step keeps every cap. Stops at a plan that meets
// the floors, or when the budget is spent.
void reach_floors(std::optional<Plan>& best, const ChannelModel& cm, const Rules& rules,
                  const std::vector<Placement>& order, Budget& budget) {
  constexpr double gain = 1e-9;
  const auto best_addition = [&](Plan& plan, double& lowest) {
    const Placement* pick = nullptr;
    budget.take(order.size());
    for (const Placement& p : order) {
      if (!plan.can_add(p)) continue;
      plan.add(p);
      const double v = shortfall(plan, rules);
      plan.remove(p.show, p.day);
      if (v < lowest - gain) {
        lowest = v;
        pick = &p;
      }
    }
    return pick;
  };
  const auto descend = [&](Plan& plan) {
    for (bool improved = true; improved && shortfall(plan, rules) > 0.0 && !budget.spent();) {
      improved = false;
      double current = shortfall(plan, rules);
      if (double lowest = current; const Placement* p = best_addition(plan, lowest)) {
        plan.add(*p);
        current = lowest;
        improved = true;
      }
      for (int i = 0; i < cm.show_cnt && current > 0.0 && !budget.spent(); ++i) {
        for (int j = 0; j < cm.day_cnt && current > 0.0; ++j) {
          const int k = plan.spot_at(i, j);
          if (k == -1 || plan.is_fixed(i, j)) continue;
          plan.remove(i, j);
          double lowest = current;
          const double without = shortfall(plan, rules);
          const bool drop = without < lowest - gain;
          if (drop) lowest = without;
          if (const Placement* in = best_addition(plan, lowest)) {
            plan.add(*in);
          } else if (!drop) {
            plan.add({i, j, k});
            continue;
          }
          current = lowest;
          improved = true;
        }
      }
    }
  };
  descend(*best);
  std::mt19937 random(54321);
  while (shortfall(*best, rules) > 0.0 && !budget.spent()) {
    std::optional<Plan> trial;
    trial.emplace(*best);
    std::vector<Placement> free;
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int j = 0; j < cm.day_cnt; ++j) {
        if (trial->spot_at(i, j) != -1 && !trial->is_fixed(i, j)) free.push_back({i, j, trial->spot_at(i, j)});
      }
    }
    std::shuffle(free.begin(), free.end(), random);
    const std::size_t out = std::min<std::size_t>(free.size(), 1 + random() % 3);
    for (std::size_t n = 0; n < out; ++n) trial->remove(free[n].show, free[n].day);
    std::uniform_int_distribution<std::size_t> any(0, order.size() - 1);
    for (std::size_t n = 0, tries = 0; n < out && tries < 50; ++tries) {
      const Placement& p = order[any(random)];
      if (trial->can_add(p)) {
        trial->add(p);
        ++n;
      }
    }
    descend(*trial);
    if (shortfall(*trial, rules) <= shortfall(*best, rules)) {
      best.reset();
      best.emplace(*trial);
    }
  }
}

// Placements weighed by the exchange search from the constructed plan (a cap: it reaches
// a local optimum long before on the benchmark's channels), and by the kicks after it
// (about 50 ms on this machine).
constexpr long exchange_work = 200'000'000;
constexpr long kick_work = 25'000'000;
// Placements weighed while a plan that misses the floors is brought up to them.
constexpr long floor_work = 25'000'000;
// Filled plans from which the searches may run.
constexpr std::size_t most_searches = 3;

}  // namespace

std::vector<double> start_plan(const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                               const std::vector<ShowInfo>& shows_info, const std::vector<double>& relaxed) {
  if (cm.show_cnt == 0 || cm.spot_cnt == 0 || cm.day_cnt == 0 || brief.tvs_info.find(tv) == brief.tvs_info.end())
    return {};
  const Rules rules = channel_rules(cm, tv, brief);
  const std::vector<Placement> order = candidates(cm, shows_info);

  std::vector<Plan> built_plans;
  // Highest affinity first, for channels whose affinity target leaves little choice.
  std::vector<Placement> by_affinity = order;
  std::stable_sort(by_affinity.begin(), by_affinity.end(), [&](const Placement& a, const Placement& b) {
    return affinity_of(shows_info[static_cast<std::size_t>(a.show)]) >
           affinity_of(shows_info[static_cast<std::size_t>(b.show)]);
  });
  // Prime-time GRPs cheapest first, the others dearest first: every GRP bought outside
  // prime time calls for its share of prime-time GRPs, which cost more.
  std::vector<Placement> by_cost = order;
  std::stable_sort(by_cost.begin(), by_cost.end(), [&](const Placement& a, const Placement& b) {
    const bool a_pt = shows_info[static_cast<std::size_t>(a.show)].pt.value_or(false);
    const bool b_pt = shows_info[static_cast<std::size_t>(b.show)].pt.value_or(false);
    if (a_pt != b_pt) return a_pt;
    const double a_per_grp = price_per_grp(cm, shows_info, a);
    const double b_per_grp = price_per_grp(cm, shows_info, b);
    return a_pt ? a_per_grp < b_per_grp : a_per_grp > b_per_grp;
  });
  // The placements that the relaxation takes most of first.
  const bool guided = relaxed.size() == cm.model.variables.size();
  std::vector<Placement> by_relaxation = order;
  if (guided) {
    std::stable_sort(by_relaxation.begin(), by_relaxation.end(), [&](const Placement& a, const Placement& b) {
      return relaxed[cm.placement(a.show, a.day, a.spot)] > relaxed[cm.placement(b.show, b.day, b.spot)];
    });
  }
  std::vector<std::pair<Greedy, const std::vector<Placement>*>> variants = {{Greedy{true, true}, &order},
                                                                            {Greedy{false, true}, &order},
                                                                            {Greedy{false, false}, &order},
                                                                            {Greedy{true, false}, &by_affinity},
                                                                            {Greedy{false, false}, &by_affinity},
                                                                            {Greedy{false, true, true}, &order},
                                                                            {Greedy{false, true, true}, &by_affinity},
                                                                            {Greedy{false, true, true}, &by_cost}};
  if (guided) {
    variants.insert(variants.begin(), {{Greedy{false, false}, &by_relaxation},
                                       {Greedy{false, true}, &by_relaxation},
                                       {Greedy{false, true, true}, &by_relaxation},
                                       {Greedy{true, true}, &by_relaxation}});
  }
  std::vector<Plan> short_plans;
  for (const auto& [how, fill_order] : variants) {
    Plan plan(cm, rules, shows_info);
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int j = 0; j < cm.day_cnt; ++j) {
        const int p = shows_info[static_cast<std::size_t>(i)].preselected_spots[static_cast<std::size_t>(j)];
        if (p != -1) plan.add({i, j, p}, true);
      }
    }
    fill(plan, rules, shows_info, *fill_order, how);
    repair(plan, cm, rules, shows_info, order);
    std::vector<double> values = plan.values();
    if (!lp::meets_every_row(cm.model, values)) {
      short_plans.push_back(plan);
      continue;
    }
    std::optional<Plan> built;
    built.emplace(plan);
    improve(plan, cm);
    const Plan& kept = lp::meets_every_row(cm.model, plan.values()) ? plan : *built;
    built_plans.emplace_back(kept);
  }
  // No fill met the floors: the one closest to them is brought up to them.
  if (built_plans.empty() && !short_plans.empty()) {
    const auto closest = std::min_element(short_plans.begin(), short_plans.end(), [&](const Plan& a, const Plan& b) {
      return shortfall(a, rules) < shortfall(b, rules);
    });
    std::optional<Plan> plan;
    plan.emplace(*closest);
    Budget budget{floor_work};
    reach_floors(plan, cm, rules, order, budget);
    if (lp::meets_every_row(cm.model, plan->values())) {
      improve(*plan, cm);
      built_plans.push_back(*plan);
    }
  }
  if (built_plans.empty()) return {};
  std::vector<std::size_t> ranked(built_plans.size());
  for (std::size_t n = 0; n < ranked.size(); ++n) ranked[n] = n;
  std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
    return built_plans[a].objective() < built_plans[b].objective();
  });
  // The search runs from the best filled plan; while what it found lies more than 1 % above
  // the relaxation's bound, it runs again from the next best ones.
  double enough = std::numeric_limits<double>::infinity();
  if (guided) {
    const double bound = lp::evaluate(cm.model.objective, relaxed);
    enough = bound + 0.01 * std::fabs(bound);
  }
  std::vector<double> best;
  double best_found = std::numeric_limits<double>::infinity();
  for (std::size_t t = 0; t < std::min(most_searches, built_plans.size()); ++t) {
    if (t > 0 && best_found <= enough) break;
    std::optional<Plan> candidate;
    candidate.emplace(built_plans[ranked[t]]);
    std::vector<double> values = candidate->values();
    Budget budget{exchange_work};
    exchange(*candidate, cm, order, budget, std::vector<bool>(static_cast<std::size_t>(cm.day_cnt), true));
    if (std::vector<double> better = candidate->values(); lp::meets_every_row(cm.model, better)) {
      values = std::move(better);
      Budget kicks{kick_work};
      kick_and_exchange(candidate, cm, order, kicks);
      if (std::vector<double> kicked = candidate->values(); lp::meets_every_row(cm.model, kicked))
        values = std::move(kicked);
    }
    if (const double objective = lp::evaluate(cm.model.objective, values); objective < best_found) {
      best_found = objective;
      best = std::move(values);
    }
  }
  return best;
}

}  // namespace spotplan
