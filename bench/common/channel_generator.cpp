#include "common/channel_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <tuple>

#include "placement/campaign_calendar.h"
#include "placement/prices.h"

namespace spotplan::bench {
namespace {

// splitmix64: the same numbers on every platform, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double uniform(double low, double high) { return low + (high - low) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
  int whole(int low, int high) {  // both included
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }

 private:
  std::uint64_t state_;
};

std::uint64_t name_hash(const std::string& text) {  // FNV-1a
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

double round_to(double value, double step) { return std::round(value / step) * step; }

Date ymd(int y, unsigned m, unsigned d) {
  return Date{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
}

struct Draft {
  GeneratedChannel& out;
  Random& rng;
  Date start;
  std::vector<int> week_of_day;
  std::vector<bool> paused;
  int zero_week = -1;  // ISO week number with share 0

  int day_cnt() const { return out.shape.day_cnt; }
  Date date_of(int j) const { return start + std::chrono::days{j}; }
  bool show_may_air(const ShowInfo& show, int j) const {
    return show.allowed_dates[static_cast<std::size_t>(j)] && show.allowed_days.contains(iso_weekday(date_of(j))) &&
           !paused[static_cast<std::size_t>(j)] && week_of_day[static_cast<std::size_t>(j)] != zero_week;
  }
};

void draw_campaign(Draft& d) {
  static constexpr unsigned months[] = {1, 3, 5, 7, 8, 10};
  const unsigned month = months[d.rng.whole(0, 5)];
  // A campaign shorter than its month starts on any day that keeps it inside the month.
  const int first_day = d.day_cnt() >= 31 ? 1 : d.rng.whole(1, 31 - d.day_cnt() + 1);
  d.start = ymd(2025, month, static_cast<unsigned>(first_day));
  const int day_cnt = d.day_cnt();
  BriefInfo& brief = d.out.brief;
  brief.start_date = d.start;
  brief.end_date = d.start + std::chrono::days{day_cnt - 1};
  brief.pt_share = round_to(d.rng.uniform(0.3, 0.55), 0.05);
  brief.max_same_show_in_3_days = d.out.shape.max_same_show_in_3_days;
  for (int j = 0; j < day_cnt; ++j) d.week_of_day.push_back(iso_week_number(d.date_of(j)));
  d.paused.assign(day_cnt, false);
}

void draw_spots(Draft& d) {
  static constexpr int other_durations[] = {15, 20, 10, 45};
  const bool scale_by_length = d.rng.chance(0.5);
  for (int k = 0; k < d.out.shape.spot_cnt; ++k) {
    SpotInfo spot;
    spot.lab = std::string(1, static_cast<char>('A' + k));
    spot.name = fmt::format("Spot {}", k + 1);
    spot.duration = Number::whole(k == 0 ? 30 : other_durations[d.rng.whole(0, 3)]);
    // Half of the spots after the first fly on part of the campaign: they start within
    // its first third and end within its last third.
    const int edge = (d.day_cnt() - 1) * 9 / 30;
    int first = 0;
    int last = d.day_cnt() - 1;
    if (k > 0 && d.rng.chance(0.5)) {
      first = d.rng.whole(0, edge);
      last = d.rng.whole(d.day_cnt() - 1 - edge, d.day_cnt() - 1);
    }
    spot.spot_start_date = d.date_of(first);
    spot.spot_end_date = d.date_of(last);
    d.out.brief.spots_info.push_back(spot);
  }
  TVInfo& tv = d.out.brief.tvs_info[d.out.tv];
  tv.tvc_scaling = scale_by_length ? 1.0 : round_to(d.rng.uniform(0.7, 0.9), 0.05);
}

void draw_channel_prices(Draft& d) {
  TVInfo& tv = d.out.brief.tvs_info[d.out.tv];
  tv.name = d.out.name;
  // Tight channels are regional ones: GRPs are cheap, so the penalties of the objective
  // weigh as much as the buying cost.
  const bool regional = d.out.shape.tight_budget;
  tv.cpp_selling_eur = round_to(regional ? d.rng.uniform(60.0, 250.0) : d.rng.uniform(900.0, 2200.0), 10.0);
  tv.scoef_selling = round_to(d.rng.uniform(0.9, 1.3), 0.05);
  tv.cpp_buying_npt_eur = round_to(tv.cpp_selling_eur.value * d.rng.uniform(0.55, 0.7), 1.0);
  tv.cpp_buying_pt_eur = round_to(tv.cpp_selling_eur.value * d.rng.uniform(0.75, 0.9), 1.0);
  tv.scoef_buying = round_to(d.rng.uniform(0.95, 1.15), 0.05);
}

std::set<int> draw_weekdays(Random& rng) {
  const double kind = rng.uniform(0.0, 1.0);
  if (kind < 0.5) return {1, 2, 3, 4, 5, 6, 7};
  if (kind < 0.75) return {1, 2, 3, 4, 5};
  if (kind < 0.85) return {6, 7};
  std::set<int> days{rng.whole(1, 7)};
  if (rng.chance(0.5)) days.insert(rng.whole(1, 7));
  return days;
}

void draw_shows(Draft& d) {
  const ChannelShape& shape = d.out.shape;
  const int day_cnt = d.day_cnt();
  for (int i = 0; i < shape.show_cnt; ++i) {
    ShowInfo show;
    show.name = fmt::format("Show {}", i + 1);
    show.time_start = d.rng.uniform(6.0, 23.0);
    show.pt = i % 10 < 3;  // three in ten are prime time
    show.cpp_coef = round_to(show.pt.value_or(false) ? d.rng.uniform(1.2, 4.0) : d.rng.uniform(0.15, 1.6), 0.01);
    const double affinity = d.rng.uniform(0.75, 1.35);
    show.cpp_target_coef = round_to(show.cpp_coef * affinity, 0.001);
    // Shows that reach the target group well cost more per GRP.
    show.k2_coef = round_to(d.rng.uniform(0.9, 1.2), 0.05);
    show.k3_coef = round_to(0.95 + 0.3 * (affinity - 0.75) / 0.6 + d.rng.uniform(-0.05, 0.05), 0.01);
    show.allowed_days = draw_weekdays(d.rng);
    show.allowed_dates.assign(day_cnt, true);
    // A few single days and, now and then, a run of days that the plan marks as avoided:
    // up to five days and a week in a month.
    if (shape.avoided_fills && d.rng.chance(0.5)) {
      const int avoided = d.rng.whole(1, std::max(1, day_cnt / 6));
      for (int n = 0; n < avoided; ++n)
        show.allowed_dates[static_cast<std::size_t>(d.rng.whole(0, day_cnt - 1))] = false;
    }
    if (shape.avoided_fills && d.rng.chance(0.1)) {
      const int longest = std::max(1, day_cnt / 4);
      const int first = d.rng.whole(0, day_cnt - longest);
      const int length = d.rng.whole(std::min(3, longest), longest);
      for (int j = first; j < first + length; ++j) show.allowed_dates[static_cast<std::size_t>(j)] = false;
    }
    show.preselected_spots.assign(day_cnt, -1);
    // As a plan sheet lays the rows out, so that messages can name a day cell.
    show.sheet_name = "Plan";
    show.row = 8 + static_cast<int>(d.out.shows.size());
    show.first_day_col = 10;
    d.out.shows.push_back(show);
  }
}

void draw_pause(Draft& d) {
  if (!d.out.shape.pause) return;
  TVInfo& tv = d.out.brief.tvs_info[d.out.tv];
  // Two to four days from the second week on (in a short campaign, within it).
  const int first = d.rng.whole(d.day_cnt() * 8 / 31, d.day_cnt() * 18 / 31);
  const int last = std::min(first + d.rng.whole(1, 3), d.day_cnt() - 1);
  // Times of day in the cells do not matter, only their dates.
  tv.pause_start = DateTime{d.date_of(first) + std::chrono::hours{18}};
  tv.pause_end = DateTime{d.date_of(last) + std::chrono::hours{6}};
  for (int j = first; j <= last; ++j) d.paused[static_cast<std::size_t>(j)] = true;
}

void draw_zero_share_week(Draft& d) {
  // Only a campaign of three weeks or more has a whole week to spare.
  if (!d.out.shape.zero_share_week || d.day_cnt() < 21) return;
  // The second or third week of the month: always seven campaign days.
  const int first_monday = (8 - iso_weekday(d.start)) % 7;
  d.zero_week = d.week_of_day[static_cast<std::size_t>(first_monday + 7 * d.rng.whole(0, 1))];
}

bool in_flight(const SpotInfo& spot, Date day) { return day >= spot.spot_start_date && day <= spot.spot_end_date; }

// The plan as a planner might have sketched it; the budget, the shares and the targets
// are then set so that it meets every rule, which makes every channel solvable.
struct Witness {
  std::vector<std::vector<int>> spot;  // [show][day], -1 for none
  bool window_has_room(int i, int j, int cap) const {
    const int day_cnt = static_cast<int>(spot[i].size());
    for (int first = std::max(0, j - 2); first <= std::min(j, day_cnt - 3); ++first) {
      int airings = 1;
      for (int day = first; day < first + 3; ++day) airings += spot[i][static_cast<std::size_t>(day)] != -1;
      if (airings > cap) return false;
    }
    return true;
  }
};

bool may_place(const Draft& d, const Witness& w, int i, int j, int k) {
  const ShowInfo& show = d.out.shows[static_cast<std::size_t>(i)];
  return w.spot[i][static_cast<std::size_t>(j)] == -1 && d.show_may_air(show, j) &&
         in_flight(d.out.brief.spots_info[static_cast<std::size_t>(k)], d.date_of(j)) &&
         w.window_has_room(i, j, static_cast<int>(d.out.brief.max_same_show_in_3_days));
}

void draw_preselections(Draft& d, Witness& w) {
  if (!d.out.shape.preselections) return;
  const int wanted = d.out.shape.show_cnt / 6 + 2;
  const int spot_cnt = static_cast<int>(d.out.brief.spots_info.size());
  for (int tries = 0, placed = 0; placed < wanted && tries < 50 * wanted; ++tries) {
    const int i = d.rng.whole(0, d.out.shape.show_cnt - 1);
    const int j = d.rng.whole(0, d.day_cnt() - 1);
    const int k = d.rng.whole(0, spot_cnt - 1);
    if (!may_place(d, w, i, j, k)) continue;
    w.spot[i][static_cast<std::size_t>(j)] = k;
    d.out.shows[static_cast<std::size_t>(i)].preselected_spots[static_cast<std::size_t>(j)] = k;
    ++placed;
  }
}

// Dense in a tight channel, sparse in a loose one; where the affinity target binds, the
// shows of higher affinity air more often.
void draw_witness(Draft& d, Witness& w) {
  const ChannelShape& shape = d.out.shape;
  const auto& shows = d.out.shows;
  std::vector<double> rank(shows.size(), 0.5);
  if (shape.affinity_binding) {
    std::vector<std::size_t> order(shows.size());
    std::iota(order.begin(), order.end(), 0);
    const auto affinity = [&](std::size_t i) { return shows[i].cpp_target_coef / shows[i].cpp_coef; };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return affinity(a) < affinity(b); });
    for (std::size_t n = 0; n < order.size(); ++n) rank[order[n]] = static_cast<double>(n) / (order.size() - 1.0);
  }
  const double density = shape.tight_budget ? 0.95 : 0.35;
  const int spot_cnt = static_cast<int>(d.out.brief.spots_info.size());
  for (int i = 0; i < shape.show_cnt; ++i) {
    const double p = density * (shape.affinity_binding ? 0.4 + 0.6 * rank[static_cast<std::size_t>(i)] : 1.0);
    for (int j = 0; j < d.day_cnt(); ++j) {
      if (!d.rng.chance(p)) continue;
      const int k = d.rng.whole(0, spot_cnt - 1);
      if (may_place(d, w, i, j, k)) w.spot[i][static_cast<std::size_t>(j)] = k;
    }
  }
}

struct WitnessTotals {
  double selling = 0.0;
  std::vector<double> per_spot;
  std::map<int, double> per_week;  // ISO week number
  double grp = 0.0;
  double trp = 0.0;
};

WitnessTotals totals(const Draft& d, const Witness& w, const PriceMatrix& selling) {
  WitnessTotals t;
  t.per_spot.assign(d.out.brief.spots_info.size(), 0.0);
  for (int j = 0; j < d.day_cnt(); ++j) t.per_week[d.week_of_day[static_cast<std::size_t>(j)]] += 0.0;
  for (std::size_t i = 0; i < d.out.shows.size(); ++i) {
    for (int j = 0; j < d.day_cnt(); ++j) {
      const int k = w.spot[i][static_cast<std::size_t>(j)];
      if (k == -1) continue;
      const double price = selling[i][static_cast<std::size_t>(k)];
      t.selling += price;
      t.per_spot[static_cast<std::size_t>(k)] += price;
      t.per_week[d.week_of_day[static_cast<std::size_t>(j)]] += price;
      t.grp += d.out.shows[i].cpp_coef;
      t.trp += d.out.shows[i].cpp_target_coef;
    }
  }
  return t;
}

// Spot shares in hundredths where the plan stays under every cap, exact fractions otherwise.
void set_spot_shares(Draft& d, const WitnessTotals& t, double budget) {
  auto& spots = d.out.brief.spots_info;
  double given = 0.0;
  for (std::size_t k = 0; k + 1 < spots.size(); ++k) {
    spots[k].share = round_to(t.per_spot[k] / t.selling, 0.01);
    given += spots[k].share.value;
  }
  spots.back().share = 1.0 - given;
  for (std::size_t k = 0; k < spots.size(); ++k) {
    if (t.per_spot[k] > 1.02 * spots[k].share.value * budget || spots[k].share.value <= 0.0) {
      for (std::size_t n = 0; n < spots.size(); ++n) spots[n].share = t.per_spot[n] / t.selling;
      return;
    }
  }
}

// Week shares of the weekly GRP budgets: the plan's weeks with some unevenness, kept
// under the caps. A tight channel's month is part of a longer flight: the brief lists the
// following week too, so the month's weekly caps add up to little more than its budget.
void set_week_shares(Draft& d, const WitnessTotals& t, double budget) {
  auto& shares = d.out.brief.week_budgets_share;
  if (d.out.shape.tight_budget) {
    const double month_share = d.rng.uniform(1.03, 1.06) / 1.2;
    for (const auto& [week, value] : t.per_week) shares[week] = month_share * value / t.selling;
    shares[t.per_week.rbegin()->first + 1] = 1.0 - month_share;
    return;
  }
  std::map<int, double> weight;
  double total = 0.0;
  for (const auto& [week, value] : t.per_week) {
    weight[week] = value * d.rng.uniform(0.7, 1.3);
    total += weight[week];
  }
  bool fits = true;
  for (const auto& [week, value] : t.per_week) fits = fits && value <= 1.2 * (weight[week] / total) * budget;
  for (const auto& [week, value] : t.per_week) shares[week] = fits ? weight[week] / total : value / t.selling;
}

void set_budget_and_targets(Draft& d, const Witness& w) {
  const ChannelShape& shape = d.out.shape;
  TVInfo& tv = d.out.brief.tvs_info[d.out.tv];
  const PriceMatrix selling = show_spot_selling_prices(d.out.tv, tv, d.out.brief.spots_info, d.out.shows);
  const WitnessTotals t = totals(d, w, selling);
  double budget = round_to(t.selling / d.rng.uniform(0.99, 1.01), 10.0);
  if (t.selling < 0.98 * budget || t.selling > 1.02 * budget) budget = t.selling;
  tv.client_budget_eur = budget;
  set_spot_shares(d, t, budget);
  set_week_shares(d, t, budget);

  const double affinity = t.trp / t.grp;
  double mean_grp = 0.0, mean_trp = 0.0;
  for (const ShowInfo& show : d.out.shows) {
    mean_grp += show.cpp_coef;
    mean_trp += show.cpp_target_coef;
  }
  const double target_aff = shape.affinity_binding ? affinity * d.rng.uniform(0.99, 0.999)
                                                   : (mean_trp / mean_grp) * d.rng.uniform(0.85, 0.95);
  tv.target_aff = std::min(std::floor(target_aff * 1000.0) / 1000.0, std::floor(affinity * 1000.0) / 1000.0);
  if (shape.grp_target) {
    const double factor = shape.tight_budget ? d.rng.uniform(0.98, 1.0) : d.rng.uniform(0.85, 0.95);
    tv.target_grp = Number::whole(static_cast<std::int64_t>(std::floor(t.grp * factor / 0.95)));
  }
  // Three times the GRPs of a plan that spends the budget: out of reach, since no show's
  // GRPs are half as dear as the average.
  if (shape.unreachable_grp) tv.target_grp = Number::whole(static_cast<std::int64_t>(std::ceil(3.0 * t.grp)));
}

}  // namespace

GeneratedChannel generate_channel(const ChannelShape& shape, unsigned seed) {
  GeneratedChannel out;
  out.shape = shape;
  out.seed = seed;
  out.name = fmt::format("{}-s{}", shape.name, seed);
  out.tv = fmt::format("{}_s{}", shape.name, seed);
  std::erase(out.tv, '-');
  Random rng(name_hash(shape.name) ^ (static_cast<std::uint64_t>(seed) << 32));
  Draft d{out, rng, Date{}, {}, {}, -1};
  draw_campaign(d);
  draw_channel_prices(d);
  draw_spots(d);
  draw_shows(d);
  draw_pause(d);
  draw_zero_share_week(d);
  const std::vector<int> no_spots(static_cast<std::size_t>(shape.day_cnt), -1);
  Witness w{std::vector<std::vector<int>>(static_cast<std::size_t>(shape.show_cnt), no_spots)};
  draw_preselections(d, w);
  draw_witness(d, w);
  set_budget_and_targets(d, w);
  return out;
}

std::vector<ChannelShape> benchmark_shapes() {
  // name, shows, spots, tight, grp, affinity, preselections, fills, pause, zero week,
  // 3-day cap, seeds. Small tight channels with four spots are the ones that CBC's own
  // settings take long over, so they get more seeds: a third of the set is hard.
  return {
      {"c20x2-loose", 20, 2, false, false, false, false, true, false, false, 2, 4},
      {"c20x4-tight", 20, 4, true, true, true, true, false, true, false, 1, 16},
      {"c60x3-tight", 60, 3, true, true, true, true, false, false, true, 1, 4},
      {"c120x2-tight", 120, 2, true, true, true, true, false, false, true, 1, 4},
      {"c120x3-loose", 120, 3, false, true, false, false, true, false, false, 2, 4},
      {"c120x4-tight", 120, 4, true, true, true, true, true, true, true, 1, 4},
  };
}

std::vector<ChannelShape> many_spot_shapes() {
  // As above, then the campaign's days.
  return {
      {"c20x6-tight", 20, 6, true, true, true, true, false, true, false, 1, 4},
      {"c40x8-tight-d7", 40, 8, true, true, true, true, true, false, false, 1, 4, 7},
      {"c60x5-loose", 60, 5, false, true, false, false, true, false, false, 2, 4},
      {"c60x8-tight", 60, 8, true, true, true, true, true, false, true, 1, 4},
      {"c120x6-loose", 120, 6, false, true, false, true, true, true, false, 2, 4},
      {"c120x7-tight", 120, 7, true, true, true, true, true, true, true, 1, 4},
  };
}

std::vector<ChannelShape> large_shapes() {
  // As above.
  return {
      {"c200x6-tight", 200, 6, true, true, true, true, true, true, false, 1, 2},
      {"c400x8-loose", 400, 8, false, true, false, true, true, false, true, 2, 2},
      {"c200x8-loose", 200, 8, false, true, false, true, true, false, true, 2, 2},
      {"c400x6-tight", 400, 6, true, true, true, true, true, true, false, 1, 2},
      {"c200x7-tight", 200, 7, true, true, true, true, true, false, false, 1, 2},
      {"c400x7-loose", 400, 7, false, true, false, true, true, false, false, 2, 2},
  };
}

std::vector<ChannelShape> sweep_shapes() {
  std::vector<ChannelShape> shapes;
  for (const int days : {7, 31}) {
    for (const int shows : {10, 50, 200, 400}) {
      for (int spots = 1; spots <= 8; ++spots) {
        // Tight and loose budgets alternate with the number of spots, the other way round
        // in a week than in a month, so that every size comes both ways.
        const bool tight = (spots + (days == 7 ? 1 : 0)) % 2 == 0;
        ChannelShape shape;
        shape.name = fmt::format("w{}x{}-d{}", shows, spots, days);
        shape.show_cnt = shows;
        shape.spot_cnt = spots;
        shape.day_cnt = days;
        shape.tight_budget = tight;
        shape.grp_target = true;
        shape.affinity_binding = tight;
        shape.preselections = shows >= 50;
        shape.avoided_fills = true;
        shape.pause = tight && days == 31;
        shape.zero_share_week = !tight && shows >= 50;
        shape.max_same_show_in_3_days = tight ? 1 : 2;
        shape.seed_cnt = 1;
        shapes.push_back(shape);
      }
    }
  }
  // Channels without any plan: the GRP target lies out of the budget's reach.
  for (const auto& [shows, spots, days] : {std::tuple{10, 5, 7}, {50, 8, 31}, {200, 6, 7}, {400, 3, 31}}) {
    ChannelShape shape;
    shape.name = fmt::format("w{}x{}-d{}-unreachable", shows, spots, days);
    shape.show_cnt = shows;
    shape.spot_cnt = spots;
    shape.day_cnt = days;
    shape.grp_target = true;
    shape.unreachable_grp = true;
    shape.seed_cnt = 1;
    shapes.push_back(shape);
  }
  return shapes;
}

std::vector<GeneratedChannel> channels_of(const std::vector<ChannelShape>& shapes) {
  std::vector<GeneratedChannel> channels;
  for (const ChannelShape& shape : shapes) {
    for (unsigned seed = 1; seed <= shape.seed_cnt; ++seed) channels.push_back(generate_channel(shape, seed));
  }
  return channels;
}

std::vector<GeneratedChannel> benchmark_channels() {
  std::vector<ChannelShape> shapes = benchmark_shapes();
  for (ChannelShape& shape : many_spot_shapes()) shapes.push_back(std::move(shape));
  return channels_of(shapes);
}

}  // namespace spotplan::bench
