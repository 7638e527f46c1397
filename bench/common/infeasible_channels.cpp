#include "common/infeasible_channels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "placement/campaign_calendar.h"
#include "placement/prices.h"

namespace spotplan::bench {
namespace {

Date day_of(const GeneratedChannel& c, int j) { return *c.brief.start_date + std::chrono::days{j}; }
int day_count(const GeneratedChannel& c) { return campaign_day_count(*c.brief.start_date, *c.brief.end_date); }

bool may_air(const GeneratedChannel& c, const ShowInfo& show, int j, int k) {
  const Date day = day_of(c, j);
  const SpotInfo& spot = c.brief.spots_info[static_cast<std::size_t>(k)];
  return show.allowed_dates[static_cast<std::size_t>(j)] && show.allowed_days.contains(iso_weekday(day)) &&
         day >= spot.spot_start_date && day <= spot.spot_end_date;
}

// The first show that may air spot 0 on the first day of a run of `length` days on
// which it may air, from day `from` on: (show, day), or (-1, -1).
std::pair<int, int> run_of_allowed_days(const GeneratedChannel& c, int length, int from = 0) {
  for (std::size_t i = 0; i < c.shows.size(); ++i) {
    for (int j = from; j + length <= day_count(c); ++j) {
      bool all = true;
      for (int d = j; d < j + length && all; ++d) all = may_air(c, c.shows[i], d, 0);
      if (all) return {static_cast<int>(i), j};
    }
  }
  return {-1, -1};
}

void clear_preselections(GeneratedChannel& c) {
  for (ShowInfo& show : c.shows) std::fill(show.preselected_spots.begin(), show.preselected_spots.end(), -1);
}

void budget_below_one_airing(GeneratedChannel& c) {
  TVInfo& tv = c.brief.tvs_info[c.tv];
  const PriceMatrix prices = show_spot_selling_prices(c.tv, tv, c.brief.spots_info, c.shows);
  double cheapest = std::numeric_limits<double>::infinity();
  for (const auto& row : prices) {
    for (double price : row) cheapest = std::min(cheapest, price);
  }
  tv.client_budget_eur = std::floor(cheapest * 0.5);
  clear_preselections(c);  // a preselected airing would break the window's upper side too
}

void grp_target_beyond_reach(GeneratedChannel& c) {
  TVInfo& tv = c.brief.tvs_info[c.tv];
  const double per_grp = tv.cpp_selling_eur.value * tv.scoef_selling.value;
  tv.target_grp = Number::whole(static_cast<std::int64_t>(std::ceil(3.0 * tv.client_budget_eur.value / per_grp)));
}

void affinity_above_every_show(GeneratedChannel& c) {
  double best = 0.0;
  for (const ShowInfo& show : c.shows) best = std::max(best, show.cpp_target_coef / show.cpp_coef);
  c.brief.tvs_info[c.tv].target_aff = std::ceil(best * 1.05 * 100.0) / 100.0;
}

void three_day_cap_broken_by_preselections(GeneratedChannel& c) {
  c.brief.max_same_show_in_3_days = 1;
  clear_preselections(c);
  const auto [i, j] = run_of_allowed_days(c, 2);
  if (i < 0) return;
  c.shows[static_cast<std::size_t>(i)].preselected_spots[static_cast<std::size_t>(j)] = 0;
  c.shows[static_cast<std::size_t>(i)].preselected_spots[static_cast<std::size_t>(j + 1)] = 0;
}

// The second ISO week of the campaign gets share 0, its share spread over the others;
// one airing in it is preselected.
void preselection_in_zero_share_week(GeneratedChannel& c) {
  clear_preselections(c);
  const int first_monday = (8 - iso_weekday(*c.brief.start_date)) % 7;
  const int week = iso_week_number(day_of(c, first_monday));
  auto& shares = c.brief.week_budgets_share;
  const double freed = shares[week];
  for (auto& [w, share] : shares) share = w == week ? 0.0 : share / (1.0 - freed);
  const auto [i, j] = run_of_allowed_days(c, 1, first_monday);
  if (i >= 0 && j < first_monday + 7)
    c.shows[static_cast<std::size_t>(i)].preselected_spots[static_cast<std::size_t>(j)] = 0;
}

void pause_over_every_day(GeneratedChannel& c) {
  clear_preselections(c);
  TVInfo& tv = c.brief.tvs_info[c.tv];
  tv.pause_start = DateTime{*c.brief.start_date + std::chrono::hours{0}};
  tv.pause_end = DateTime{*c.brief.end_date + std::chrono::hours{23}};
}

void flight_outside_allowed_days(GeneratedChannel& c) {
  clear_preselections(c);
  const int day = day_count(c) / 2;
  for (ShowInfo& show : c.shows) show.allowed_dates[static_cast<std::size_t>(day)] = false;
  SpotInfo& spot = c.brief.spots_info[0];
  spot.spot_start_date = day_of(c, day);
  spot.spot_end_date = day_of(c, day);
  // The other spots cannot carry the budget without the first one.
  if (c.brief.spots_info.size() == 1) return;
  for (std::size_t k = 1; k < c.brief.spots_info.size(); ++k)
    c.brief.spots_info[k].share = 0.3 / static_cast<double>(c.brief.spots_info.size() - 1);
  spot.share = 1.0 - 0.3;
}

void week_caps_below_budget(GeneratedChannel& c) {
  // A week outside the month takes most of the weekly GRP budgets.
  auto& shares = c.brief.week_budgets_share;
  std::int64_t last = 0;
  for (auto& [w, share] : shares) {
    share *= 0.6;
    last = std::max(last, w);
  }
  shares[last + 1] += 0.4;
}

// As a planner's typing mistake leaves it beside the airings that the plan preselects;
// a plan without any gets three, on the first days that shows may air them.
void budget_typed_too_small(GeneratedChannel& c) {
  TVInfo& tv = c.brief.tvs_info[c.tv];
  tv.client_budget_eur = tv.client_budget_eur.value / 100.0;
  const bool preselected = std::any_of(c.shows.begin(), c.shows.end(), [](const ShowInfo& show) {
    return std::any_of(show.preselected_spots.begin(), show.preselected_spots.end(), [](int k) { return k >= 0; });
  });
  for (int from = 0, placed = 0; !preselected && placed < 3 && from < day_count(c); ++placed) {
    const auto [i, j] = run_of_allowed_days(c, 1, from);
    if (i < 0) break;
    c.shows[static_cast<std::size_t>(i)].preselected_spots[static_cast<std::size_t>(j)] = 0;
    from = j + 3;  // clear of the three-day cap
  }
}

// A show and a day on which it may air spot 0, from the middle of the campaign on.
std::pair<int, int> open_cell(const GeneratedChannel& c) { return run_of_allowed_days(c, 1, day_count(c) / 2); }

void preselect(GeneratedChannel& c, int show, int day) {
  c.shows[static_cast<std::size_t>(show)].preselected_spots[static_cast<std::size_t>(day)] = 0;
}

void preselection_on_avoided_cell(GeneratedChannel& c) {
  const auto [i, j] = open_cell(c);
  if (i < 0) return;
  c.shows[static_cast<std::size_t>(i)].allowed_dates[static_cast<std::size_t>(j)] = false;
  preselect(c, i, j);
}

void preselection_on_closed_weekday(GeneratedChannel& c) {
  const auto [i, j] = open_cell(c);
  if (i < 0) return;
  c.shows[static_cast<std::size_t>(i)].allowed_days.erase(iso_weekday(day_of(c, j)));
  preselect(c, i, j);
}

// Spot 0 starts a day later than a day on which a show may air it, and that day holds it.
void preselection_before_flight(GeneratedChannel& c) {
  const auto [i, j] = open_cell(c);
  if (i < 0 || j + 1 >= day_count(c)) return;
  SpotInfo& spot = c.brief.spots_info[0];
  spot.spot_start_date = std::max(spot.spot_start_date, day_of(c, j + 1));
  spot.spot_end_date = std::max(spot.spot_end_date, spot.spot_start_date);
  preselect(c, i, j);
}

}  // namespace

bool names(const diagnosis::Diagnosis& d, Cause cause) {
  using diagnosis::Diagnosis;
  if (d.outcome != Diagnosis::Outcome::blocked) return false;
  const auto named = [&](std::initializer_list<Rule> rules) {
    return std::any_of(d.families.begin(), d.families.end(), [&](const diagnosis::BlockingFamily& b) {
      return b.proven && std::find(rules.begin(), rules.end(), b.family.rule) != rules.end();
    });
  };
  switch (cause) {
    case Cause::budget_below_one_airing:
      return d.budget_alone || named({Rule::budget_floor});
    case Cause::budget_typed_too_small:
      return d.budget_alone || named({Rule::budget_floor, Rule::budget_ceiling});
    case Cause::grp_target_beyond_reach:
      return named({Rule::grp_target});
    case Cause::affinity_above_every_show:
      return named({Rule::affinity});
    case Cause::three_day_cap_broken_by_preselections:
      return named({Rule::three_day_cap});
    case Cause::preselection_in_zero_share_week:
      // The week's preselection cannot air; without one the week's days are lost.
      return named({Rule::preselections, Rule::week_cap});
    case Cause::pause_over_every_day:
      return named({Rule::pause});
    case Cause::flight_outside_allowed_days:
      return named({Rule::flight_dates});
    case Cause::week_caps_below_budget:
      return named({Rule::week_cap});
    case Cause::preselection_on_avoided_cell:
    case Cause::preselection_on_closed_weekday:
      return named({Rule::preselections});
    case Cause::preselection_before_flight:
      // The cell or the flight: when the flight must widen for the budget anyway, it alone.
      return named({Rule::preselections, Rule::flight_dates});
  }
  return false;
}

std::string cause_name(Cause cause) {
  switch (cause) {
    case Cause::budget_below_one_airing:
      return "budget";
    case Cause::grp_target_beyond_reach:
      return "grp";
    case Cause::affinity_above_every_show:
      return "affinity";
    case Cause::three_day_cap_broken_by_preselections:
      return "three-day";
    case Cause::preselection_in_zero_share_week:
      return "zero-week";
    case Cause::pause_over_every_day:
      return "pause";
    case Cause::flight_outside_allowed_days:
      return "flight";
    case Cause::week_caps_below_budget:
      return "weeks";
    case Cause::budget_typed_too_small:
      return "budget-typo";
    case Cause::preselection_on_avoided_cell:
      return "avoided-cell";
    case Cause::preselection_on_closed_weekday:
      return "closed-weekday";
    case Cause::preselection_before_flight:
      return "before-flight";
  }
  return "?";
}

InfeasibleChannel plant(const GeneratedChannel& feasible, const std::vector<Cause>& causes) {
  InfeasibleChannel out{feasible.name, causes, feasible};
  for (Cause cause : causes) {
    out.name += '+';
    out.name += cause_name(cause);
    switch (cause) {
      case Cause::budget_below_one_airing:
        budget_below_one_airing(out.channel);
        break;
      case Cause::grp_target_beyond_reach:
        grp_target_beyond_reach(out.channel);
        break;
      case Cause::affinity_above_every_show:
        affinity_above_every_show(out.channel);
        break;
      case Cause::three_day_cap_broken_by_preselections:
        three_day_cap_broken_by_preselections(out.channel);
        break;
      case Cause::preselection_in_zero_share_week:
        preselection_in_zero_share_week(out.channel);
        break;
      case Cause::pause_over_every_day:
        pause_over_every_day(out.channel);
        break;
      case Cause::flight_outside_allowed_days:
        flight_outside_allowed_days(out.channel);
        break;
      case Cause::week_caps_below_budget:
        week_caps_below_budget(out.channel);
        break;
      case Cause::budget_typed_too_small:
        budget_typed_too_small(out.channel);
        break;
      case Cause::preselection_on_avoided_cell:
        preselection_on_avoided_cell(out.channel);
        break;
      case Cause::preselection_on_closed_weekday:
        preselection_on_closed_weekday(out.channel);
        break;
      case Cause::preselection_before_flight:
        preselection_before_flight(out.channel);
        break;
    }
  }
  return out;
}

std::vector<InfeasibleChannel> infeasible_channels(const std::vector<ChannelShape>& shapes) {
  using C = Cause;
  const std::vector<std::vector<Cause>> plans = {
      {C::budget_below_one_airing},
      {C::grp_target_beyond_reach},
      {C::affinity_above_every_show},
      {C::three_day_cap_broken_by_preselections},
      {C::preselection_in_zero_share_week},
      {C::pause_over_every_day},
      {C::flight_outside_allowed_days},
      {C::week_caps_below_budget},
      {C::grp_target_beyond_reach, C::three_day_cap_broken_by_preselections},
      {C::affinity_above_every_show, C::preselection_in_zero_share_week},
      {C::week_caps_below_budget, C::three_day_cap_broken_by_preselections},
      {C::flight_outside_allowed_days, C::grp_target_beyond_reach},
      {C::budget_typed_too_small},
      {C::preselection_on_avoided_cell},
      {C::preselection_on_closed_weekday},
      {C::preselection_before_flight},
  };
  std::vector<InfeasibleChannel> channels;
  // Each plan of causes on two shapes, half the set apart, with the benchmark's seeds 1 and 2.
  for (unsigned round = 0; round < 2; ++round) {
    for (std::size_t p = 0; p < plans.size(); ++p) {
      const ChannelShape& shape = shapes[(p + 3 * round) % shapes.size()];
      channels.push_back(plant(generate_channel(shape, 1 + round), plans[p]));
    }
  }
  if (channels.size() != infeasible_channel_count) throw std::logic_error("infeasible_channel_count is out of date");
  return channels;
}

}  // namespace spotplan::bench
