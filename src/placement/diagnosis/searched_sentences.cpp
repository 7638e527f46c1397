// The sentences of the families that the search found: what each rule asks, what the
// plan that breaks it least needs, and the least change, naming the brief's fields by their
// configuration keys.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "placement/campaign_calendar.h"
#include "placement/channel_rules.h"
#include "placement/diagnosis/least_change.h"
#include "placement/diagnosis/sentence_context.h"

namespace spotplan::diagnosis {
namespace {

// Lists of airings in the log stop after this many, with a count of the rest.
constexpr std::size_t listed_airings = 20;
// On the console, after this many.
constexpr std::size_t named_airings = 3;

using Format = std::function<std::string(double)>;

// What a plan can reach at most: the plan found when it is shown to reach the most, else
// the search's bound, with the plan found beside it.
std::string at_most(const Context& c, double bound, double found, const Format& format) {
  bound = std::max(bound, found);
  if (c.b.least || format(bound) == format(found)) return "at most " + format(found);
  if (c.b.breach_bound <= 0.0) return format(found) + " in the best plan found";
  return fmt::format("at most {} (the best plan found: {})", format(bound), format(found));
}

// The same for what a plan needs at least.
std::string at_least(const Context& c, double bound, double found, const Format& format) {
  bound = std::min(bound, found);
  if (c.b.least || format(bound) == format(found)) return "at least " + format(found);
  if (c.b.breach_bound <= 0.0) return format(found) + " in the best plan found";
  return fmt::format("at least {} (the best plan found: {})", format(bound), format(found));
}

// Whole airings: the bound rounds up. Without the noun where the sentence names them.
std::string airings(const Context& c, int found, bool with_noun = true) {
  const Format format = [with_noun](double n) {
    const auto whole = std::llround(n);
    return with_noun ? fmt::format("{} airing{}", whole, whole == 1 ? "" : "s") : fmt::format("{}", whole);
  };
  return at_least(c, std::ceil(c.b.breach_bound - 1e-6), found, format);
}

// The broken fixings of the family's plan: airings that a forbidding rule keeps out, or
// preselected airings left out.
std::vector<Placement> broken_placements(const Context& c) {
  std::vector<Placement> found;
  for (std::size_t r : c.rows) {
    if (c.broken(r) && !c.row(r).terms.empty()) found.push_back(placement_of(c.cm, c.row(r).terms.front().var));
  }
  return found;
}

std::vector<std::string> listed(const Context& c, const std::vector<Placement>& placements, std::size_t at_most,
                                const std::string& lead = "") {
  std::vector<std::string> lines;
  for (std::size_t n = 0; n < placements.size() && n < at_most; ++n) lines.push_back(lead + c.airing(placements[n]));
  if (placements.size() > at_most) lines.push_back(fmt::format("and {} more", placements.size() - at_most));
  return lines;
}

Told budget_floor(const Context& c) {
  const std::size_t r = c.rows.front();
  const double floor = c.row(r).rhs;
  std::string change = ": raise what is allowed or lower the client budget (brief column tv_info_budget_eur_col)";
  if (c.b.nearest_budget && *c.b.nearest_budget < c.budget()) {
    change += " to at most " + euros(rounded_down(*c.b.nearest_budget, 2));
  } else if (c.b.nearest_budget) {
    change = fmt::format(
        " within its upper side of {}: raise the client budget (brief column tv_info_budget_eur_col) "
        "to at least {}",
        euros(plan_limits::budget_high * c.budget()), euros(rounded_up(*c.b.nearest_budget, 2)));
  }
  return {fmt::format("{}: the budget window needs a selling value of at least {} ({} of the client budget of {}), "
                      "while the allowed airings reach {}{}",
                      c.tv, euros(floor), percent(plan_limits::budget_low), euros(c.budget()),
                      at_most(c, floor - c.b.breach_bound, c.in_plan(r), euros), change),
          {}};
}

Told budget_ceiling(const Context& c) {
  const std::size_t r = c.rows.front();
  const double ceiling = c.row(r).rhs;
  const std::string change = c.b.nearest_budget ? " to at least " + euros(rounded_up(*c.b.nearest_budget, 2))
                                                : " or loosen what makes the plan sell more";
  return {fmt::format("{}: the budget window allows a selling value of at most {} ({} of the client budget of {}), "
                      "while the other rules need {}: raise the client budget (brief column tv_info_budget_eur_col){}",
                      c.tv, euros(ceiling), percent(plan_limits::budget_high), euros(c.budget()),
                      at_least(c, ceiling + c.b.breach_bound, c.in_plan(r), euros), change),
          {}};
}

Told spot_caps(const Context& c) {
  std::vector<std::string> parts;
  double shares = 0.0;
  for (const SpotInfo& spot : c.brief.spots_info) shares += spot.share.value;
  for (std::size_t r : c.rows) {
    if (!c.broken(r)) continue;
    const int k = static_cast<int>(c.cm.row_rules[r].index);
    const double need = c.in_plan(r);
    parts.push_back(fmt::format(
        "{} may sell for at most {} ({} of its share {} of the client budget), while a plan needs {} of it: raise its "
        "share (brief column spots_info_share_col) to at least {}",
        c.spot_name(k), euros(c.row(r).rhs), percent(plan_limits::spot_cap),
        decimal(c.brief.spots_info[static_cast<std::size_t>(k)].share.value, 4), euros(need),
        decimal(rounded_up(need / (plan_limits::spot_cap * c.budget()), 3), 3)));
  }
  return {fmt::format("{}: the caps per spot (the spots' shares add up to {}): {}", c.tv, decimal(shares, 4),
                      joined(parts, "; ")),
          {}};
}

Told week_cap(const Context& c) {
  const std::size_t r = c.rows.front();
  const std::int64_t week = c.b.family.week;
  const double share = c.brief.week_budgets_share.at(week);
  const double need = c.in_plan(r);
  const std::string required = decimal(rounded_up(need / (plan_limits::week_cap * c.budget()), 3), 3);
  if (share == 0.0) {
    return {fmt::format("{}: ISO week {} has a share of 0 of the weekly GRP budgets, so nothing may air in it, while "
                        "a plan needs {} in it: give it a weekly GRP budget (brief, below the week numbers right of "
                        "weekly_grp_budgets_col) of a share of at least {}",
                        c.tv, week, euros(need), required),
            {}};
  }
  return {fmt::format("{}: ISO week {} may sell for at most {} ({} of its share {} of the weekly GRP budgets times "
                      "the client budget), while a plan needs {} in it: raise its weekly GRP budget (brief, below the "
                      "week numbers right of weekly_grp_budgets_col) to a share of at least {}",
                      c.tv, week, euros(c.row(r).rhs), percent(plan_limits::week_cap), decimal(share, 4), euros(need),
                      required),
          {}};
}

Told flight_dates(const Context& c) {
  std::map<int, std::vector<Placement>> by_spot;
  for (const Placement& p : broken_placements(c)) by_spot[p.spot].push_back(p);
  std::vector<std::string> parts;
  std::vector<std::string> details;
  for (const auto& [k, outside] : by_spot) {
    const SpotInfo& spot = c.brief.spots_info[static_cast<std::size_t>(k)];
    bool open_in_flight = false;
    for (int j = 0; j < c.cm.day_cnt && !open_in_flight; ++j) {
      open_in_flight = c.date_of(j) >= spot.spot_start_date && c.date_of(j) <= spot.spot_end_date && day_open(c, j);
    }
    // With one spot out of its flight the bound counts its airings alone.
    const std::string needs =
        by_spot.size() == 1 ? airings(c, static_cast<int>(outside.size())) : fmt::format("{} airings", outside.size());
    parts.push_back(
        fmt::format("{} flies from {} to {}{}, while a plan needs {} of it outside those dates: widen "
                    "its flight (brief columns spots_info_start_date_col and spots_info_end_date_col)",
                    c.spot_name(k), text_form(spot.spot_start_date), text_form(spot.spot_end_date),
                    open_in_flight ? "" : ", days on which no show may air", needs));
    for (const std::string& line : listed(c, outside, listed_airings, "for example ")) details.push_back(line);
  }
  return {fmt::format("{}: the flight dates of the spots: {}", c.tv, joined(parts, "; ")), details};
}

Told pause(const Context& c) {
  const Date first = std::chrono::floor<std::chrono::days>(c.tv_info.pause_start->at);
  const Date last = std::chrono::floor<std::chrono::days>(c.tv_info.pause_end->at);
  bool covers_every_open_day = true;
  for (int j = 0; j < c.cm.day_cnt && covers_every_open_day; ++j) {
    const bool paused = c.date_of(j) >= first && c.date_of(j) <= last;
    covers_every_open_day = paused || !day_open(c, j);
  }
  const std::vector<Placement> inside = broken_placements(c);
  return {fmt::format("{}: the pause from {} to {} {}, while a plan needs {} during it: shorten it (brief columns "
                      "tv_info_pause_start_date_col and tv_info_pause_end_date_col)",
                      c.tv, text_form(first), text_form(last),
                      covers_every_open_day ? "covers every day on which a show may air" : "leaves too few days",
                      airings(c, static_cast<int>(inside.size()))),
          listed(c, inside, listed_airings, "for example ")};
}

Told preselections(const Context& c) {
  const std::vector<Placement> dropped = broken_placements(c);
  return {fmt::format("{}: {} of the {} preselected airings must go for the other rules to hold, for example {}: "
                      "remove {} from the day cells of plan.xlsx",
                      c.tv, airings(c, static_cast<int>(dropped.size()), false), c.rows.size(),
                      joined(listed(c, dropped, named_airings), ", "), dropped.size() == 1 ? "it" : "them"),
          listed(c, dropped, listed_airings)};
}

Told grp_target(const Context& c) {
  const std::size_t r = c.rows.front();
  const double floor = c.row(r).rhs;
  const double reach = c.in_plan(r);
  const Format grp = [](double value) { return one_decimal(value); };
  return {fmt::format("{}: the GRP target asks for {} GRP ({} of its {}), while {} GRP can be reached within the "
                      "budget window and the other rules: lower the GRP target (brief column tv_info_grp_col) to at "
                      "most {} or leave it empty",
                      c.tv, one_decimal(floor), percent(plan_limits::grp_floor), brief_number(*c.tv_info.target_grp),
                      at_most(c, floor - c.b.breach_bound, reach, grp),
                      one_decimal(rounded_down(reach / plan_limits::grp_floor, 1))),
          {}};
}

Told affinity(const Context& c) {
  const double target = c.tv_info.target_aff.value;
  const std::optional<double> reached = c.b.best_affinity ? c.b.best_affinity : plan_affinity(c.cm, c.shows, c.b.plan);
  const std::string change =
      reached ? fmt::format(
                    ", while the {} within the budget window and the other rules is {}: lower the affinity "
                    "target (brief column tv_info_aff_col) to at most {}",
                    c.b.best_affinity_is_highest ? "best affinity a plan can reach" : "best affinity found",
                    decimal(*reached, 3), decimal(rounded_down(*reached, 2), 2))
              : ": lower the affinity target (brief column tv_info_aff_col)";
  return {fmt::format("{}: the affinity target asks for TRP of at least {} times the GRPs{}{}", c.tv,
                      decimal(target, 4), above_every_show(c, target), change),
          {}};
}

Told three_day_cap(const Context& c) {
  const auto cap = c.brief.max_same_show_in_3_days;
  double rise = 0.0;
  std::vector<std::string> details;
  for (std::size_t r : c.rows) {
    if (!c.broken(r) || c.row(r).terms.empty()) continue;
    rise = std::max(rise, c.violations[r]);
    const Placement p = placement_of(c.cm, c.row(r).terms.front().var);
    if (details.size() < listed_airings) {
      details.push_back(fmt::format("show {} airs {} times from {} to {}",
                                    c.shows[static_cast<std::size_t>(p.show)].name, std::llround(c.in_plan(r)),
                                    c.date(p.day), c.date(p.day + 2)));
    }
  }
  const auto needed = static_cast<double>(cap) + std::round(rise);
  const Format whole = [](double n) { return fmt::format("{}", std::llround(n)); };
  return {fmt::format("{}: the three-day cap lets a show air at most {} time{} in any three days, while a plan needs "
                      "{}: raise the brief's parameter tv_show_param_max_spots_in_3_days to {}",
                      c.tv, cap, cap == 1 ? "" : "s",
                      at_least(c, static_cast<double>(cap) + std::ceil(c.b.breach_bound - 1e-6), needed, whole),
                      whole(needed)),
          details};
}

}  // namespace

Told searched_family(const Context& c) {
  if (c.b.plan.empty()) {
    return {fmt::format("{}: {} must change for a plan to exist; the time limit ended the search before it could "
                        "tell by how much",
                        c.tv, family_name(c.b.family)),
            {}};
  }
  switch (c.b.family.rule) {
    case Rule::budget_floor:
      return budget_floor(c);
    case Rule::budget_ceiling:
      return budget_ceiling(c);
    case Rule::spot_cap:
      return spot_caps(c);
    case Rule::week_cap:
      return week_cap(c);
    case Rule::flight_dates:
      return flight_dates(c);
    case Rule::pause:
      return pause(c);
    case Rule::preselections:
      return preselections(c);
    case Rule::grp_target:
      return grp_target(c);
    case Rule::affinity:
      return affinity(c);
    default:
      return three_day_cap(c);
  }
}

}  // namespace spotplan::diagnosis
