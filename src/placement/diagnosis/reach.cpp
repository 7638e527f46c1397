#include "placement/diagnosis/reach.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace spotplan::diagnosis {
namespace {

constexpr double infinite = std::numeric_limits<double>::infinity();
// The series of affinities that closes in on the highest stops once the next plan of the
// relaxation gains less than this, relative to its TRPs, or after this many rounds.
constexpr double affinity_tolerance = 1e-9;
constexpr int affinity_rounds = 100;

// One show's campaign days as the bounds see them.
struct ShowDays {
  std::vector<unsigned char> open;    // no preselection, and some spot may air
  std::vector<unsigned char> forced;  // preselected
  std::vector<double> value;          // forced: the preselected airing's price; open: the dearest spot's
  std::vector<double> cheapest;       // open: the cheapest spot's price
  std::vector<int> preselected;       // the spot, or -1
};

std::vector<ShowDays> show_days(const ChannelRules& r) {
  const auto days = static_cast<std::size_t>(r.day_cnt);
  std::vector<ShowDays> shows(static_cast<std::size_t>(r.show_cnt));
  for (ShowDays& s : shows) {
    s.open.assign(days, 0);
    s.forced.assign(days, 0);
    s.value.assign(days, 0.0);
    s.cheapest.assign(days, infinite);
    s.preselected.assign(days, -1);
  }
  for (const Placement& p : r.preselections) {
    ShowDays& s = shows[static_cast<std::size_t>(p.show)];
    const auto j = static_cast<std::size_t>(p.day);
    s.forced[j] = 1;
    s.preselected[j] = p.spot;
    s.value[j] = r.selling_price(p.show, p.spot);
  }
  for (int i = 0; i < r.show_cnt; ++i) {
    ShowDays& s = shows[static_cast<std::size_t>(i)];
    for (int j = 0; j < r.day_cnt; ++j) {
      const auto d = static_cast<std::size_t>(j);
      if (s.forced[d]) continue;
      for (int k = 0; k < r.spot_cnt; ++k) {
        if (!r.allowed({i, j, k})) continue;
        s.open[d] = 1;
        s.value[d] = std::max(s.value[d], r.selling_price(i, k));
        s.cheapest[d] = std::min(s.cheapest[d], r.selling_price(i, k));
      }
    }
  }
  return shows;
}

// The most airings of the show: its open days and preselections within the three-day cap.
int most_airings(const ShowDays& s, std::int64_t cap) {
  const std::vector<double> ones(s.open.size(), 1.0);
  return static_cast<int>(std::lround(best_days(ones, s.open, s.forced, cap)));
}

int forced_count(const ShowDays& s) { return static_cast<int>(std::count(s.forced.begin(), s.forced.end(), 1)); }

// An airing of the relaxations: what it brings and what it sells for.
struct Item {
  double grps = 0.0;
  double trps = 0.0;
  double price = 0.0;
};

// Each show's free airings that the bound may take: as many as its days and the cap allow
// beside its preselections, the cheapest (or the dearest) of its open days.
std::vector<Item> free_items(const ChannelRules& r, const std::vector<ShowDays>& shows, bool dearest) {
  std::vector<Item> items;
  for (int i = 0; i < r.show_cnt; ++i) {
    const ShowDays& s = shows[static_cast<std::size_t>(i)];
    std::vector<double> prices;
    for (std::size_t j = 0; j < s.open.size(); ++j) {
      if (s.open[j]) prices.push_back(dearest ? s.value[j] : s.cheapest[j]);
    }
    const auto room = static_cast<std::size_t>(std::max(0, most_airings(s, r.three_day_cap) - forced_count(s)));
    if (dearest) {
      std::sort(prices.begin(), prices.end(), std::greater<>());
    } else {
      std::sort(prices.begin(), prices.end());
    }
    prices.resize(std::min(prices.size(), room));
    for (double price : prices) items.push_back({r.show(i).grps, r.show(i).trps, price});
  }
  return items;
}

struct Totals {
  double grps = 0.0;
  double trps = 0.0;
  double selling = 0.0;
};

Totals preselected_totals(const ChannelRules& r) {
  Totals t;
  for (const Placement& p : r.preselections) {
    t.grps += r.show(p.show).grps;
    t.trps += r.show(p.show).trps;
    t.selling += r.selling_price(p.show, p.spot);
  }
  return t;
}

// The plan of the relaxation that sells for at least `need` beyond the preselections and
// has the most TRPs above r times its GRPs: every airing that adds to them, then the
// airings that cost them least per euro; nothing when all of them do not sell for `need`.
std::optional<Totals> best_above(const std::vector<Item>& items, double need, double r) {
  Totals t;
  std::vector<const Item*> rest;
  for (const Item& item : items) {
    if (item.trps - r * item.grps >= 0.0) {
      t.grps += item.grps;
      t.trps += item.trps;
      t.selling += item.price;
    } else if (item.price > 0.0) {
      rest.push_back(&item);
    }
  }
  const auto cost = [r](const Item* item) { return (r * item->grps - item->trps) / item->price; };
  std::sort(rest.begin(), rest.end(), [&](const Item* a, const Item* b) { return cost(a) < cost(b); });
  for (const Item* item : rest) {
    if (t.selling >= need) break;
    const double part = std::min(1.0, (need - t.selling) / item->price);
    t.grps += part * item->grps;
    t.trps += part * item->trps;
    t.selling += part * item->price;
  }
  if (t.selling < need * (1.0 - 1e-12)) return std::nullopt;
  return t;
}

}  // namespace

double best_days(const std::vector<double>& value, const std::vector<unsigned char>& open,
                 const std::vector<unsigned char>& forced, std::int64_t cap) {
  constexpr double none = -infinite;
  // By whether the show aired the day before (bit 0) and the day before that (bit 1).
  std::array<double, 4> best{0.0, none, none, none};
  for (std::size_t j = 0; j < value.size(); ++j) {
    std::array<double, 4> next{none, none, none, none};
    for (unsigned s = 0; s < 4; ++s) {
      if (best[s] == none) continue;
      const unsigned rest = (s & 1U) << 1U;
      if (!forced[j]) next[rest] = std::max(next[rest], best[s]);
      // With three days or more every day lies in a three-day window with the two before
      // it (or, for the first two, with the days after); with fewer there is no window.
      const std::int64_t before = (s & 1U) + ((s >> 1U) & 1U);
      const bool fits = value.size() < 3 || before + 1 <= cap;
      if (forced[j] || (open[j] && fits)) next[rest | 1U] = std::max(next[rest | 1U], best[s] + value[j]);
    }
    best = next;
  }
  return *std::max_element(best.begin(), best.end());
}

double SellingReach::most() const {
  const double most = std::min({ceiling, airings, spot_caps, week_caps});
  return nothing_fits() ? std::min(most, preselected) : most;
}

SellingReach selling_reach(const ChannelRules& r) {
  const std::vector<ShowDays> shows = show_days(r);
  SellingReach s;
  s.ceiling = r.budget_ceiling;
  s.preselected = preselected_totals(r).selling;
  for (const ShowDays& show : shows) {
    s.airings += best_days(show.value, show.open, show.forced, r.three_day_cap);
    for (std::size_t j = 0; j < show.open.size(); ++j) {
      if (show.open[j]) s.cheapest_addition = std::min(s.cheapest_addition, show.cheapest[j]);
    }
  }
  // Each spot on its own: its airings where no other spot is preselected.
  for (int k = 0; k < r.spot_cnt; ++k) {
    double sold = 0.0;
    for (int i = 0; i < r.show_cnt; ++i) {
      const ShowDays& show = shows[static_cast<std::size_t>(i)];
      std::vector<double> value(show.open.size(), 0.0);
      std::vector<unsigned char> open(show.open.size(), 0);
      for (int j = 0; j < r.day_cnt; ++j) {
        const auto d = static_cast<std::size_t>(j);
        open[d] = show.open[d] && r.allowed({i, j, k}) ? 1 : 0;
        if (open[d] || show.preselected[d] == k) value[d] = r.selling_price(i, k);
      }
      sold += best_days(value, open, show.forced, r.three_day_cap);
    }
    s.spot_airings.push_back(sold);
    s.spot_caps += std::min(r.spot_caps[static_cast<std::size_t>(k)], sold);
  }
  // Each week on its own, every show on every day of it; a day of no week counts in full.
  std::vector<double> day_value(static_cast<std::size_t>(r.day_cnt), 0.0);
  for (const ShowDays& show : shows) {
    for (std::size_t j = 0; j < show.open.size(); ++j) {
      if (show.open[j] || show.forced[j]) day_value[j] += show.value[j];
    }
  }
  std::vector<unsigned char> covered(day_value.size(), 0);
  for (const WeekCap& week : r.week_caps) {
    double sold = 0.0;
    for (int j : week.days) {
      sold += day_value[static_cast<std::size_t>(j)];
      covered[static_cast<std::size_t>(j)] = 1;
    }
    s.week_airings.push_back(sold);
    if (!week.days.empty()) s.week_caps += std::min(week.cap, sold);
  }
  for (std::size_t j = 0; j < day_value.size(); ++j) {
    if (!covered[j]) s.week_caps += day_value[j];
  }
  return s;
}

double most_grps(const ChannelRules& r) {
  const SellingReach selling = selling_reach(r);
  const Totals preselected = preselected_totals(r);
  if (selling.nothing_fits()) return preselected.grps;
  double room = std::min({selling.ceiling, selling.spot_caps, selling.week_caps}) - preselected.selling;
  std::vector<Item> items = free_items(r, show_days(r), false);
  const auto per_euro = [](const Item& item) { return item.price > 0.0 ? item.grps / item.price : infinite; };
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return per_euro(a) > per_euro(b); });
  double grps = preselected.grps;
  for (const Item& item : items) {
    if (room <= 0.0) break;
    const double part = item.price > 0.0 ? std::min(1.0, room / item.price) : 1.0;
    grps += part * item.grps;
    room -= part * item.price;
  }
  return grps;
}

std::optional<double> best_affinity(const ChannelRules& r) {
  const Totals preselected = preselected_totals(r);
  const std::vector<Item> items = free_items(r, show_days(r), true);
  const double need = r.budget_floor - preselected.selling;
  const auto ratio = [&](const Totals& t) {
    const double grps = preselected.grps + t.grps;
    return grps > 0.0 ? (preselected.trps + t.trps) / grps : infinite;
  };
  std::optional<Totals> plan = best_above(items, need, 0.0);
  if (!plan) return std::nullopt;
  // Each round's plan has an affinity at least the last one's, the highest once no plan
  // has TRPs above that many times its GRPs.
  double best = ratio(*plan);
  for (int round = 0; round < affinity_rounds && std::isfinite(best); ++round) {
    plan = best_above(items, need, best);
    const double gain = preselected.trps + plan->trps - best * (preselected.grps + plan->grps);
    if (gain <= affinity_tolerance * std::max(1.0, preselected.trps + plan->trps)) break;
    best = ratio(*plan);
  }
  return best;
}

ShowAffinity best_show_affinity(const ChannelRules& r) {
  std::vector<unsigned char> airs(static_cast<std::size_t>(r.show_cnt), 0);
  for (const Placement& p : r.preselections) airs[static_cast<std::size_t>(p.show)] = 1;
  for (std::size_t n = 0; n < r.allowed_marks.size(); ++n) {
    if (r.allowed_marks[n]) airs[n / static_cast<std::size_t>(r.day_cnt * r.spot_cnt)] = 1;
  }
  ShowAffinity best;
  for (int i = 0; i < r.show_cnt; ++i) {
    const AiringFigures& show = r.show(i);
    if (!airs[static_cast<std::size_t>(i)] || show.grps <= 0.0) continue;
    if (best.show < 0 || show.trps / show.grps > best.affinity) best = {show.trps / show.grps, i};
  }
  return best;
}

}  // namespace spotplan::diagnosis
