// The sentences of the families that a single-number bound found: the bound's numbers
// against what the rule asks, the cells of the preselections concerned, and the change that
// lifts the bound.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "inputs/plan_cells.h"
#include "placement/channel_rules.h"
#include "placement/diagnosis/sentence_context.h"

namespace spotplan::diagnosis {
namespace {

// Preselections that cannot air where they stand get a console line each, up to this many.
constexpr std::size_t told_preselections = 10;

// The change besides removing a preselection that breaks this rule alone.
std::string or_else(Conflict rule) {
  switch (rule) {
    case Conflict::flight:
      return " or widen the spot's flight (brief columns spots_info_start_date_col and spots_info_end_date_col)";
    case Conflict::pause:
      return " or shorten the pause (brief columns tv_info_pause_start_date_col and tv_info_pause_end_date_col)";
    case Conflict::week_without_budget:
      return " or give the week a weekly GRP budget (brief, below the week numbers right of weekly_grp_budgets_col)";
    default:
      return "";
  }
}

std::vector<Told> impossible_preselections(const Context& c) {
  std::vector<Told> told;
  const std::vector<ImpossiblePreselection>& impossible = c.bound().impossible;
  for (std::size_t n = 0; n < impossible.size(); ++n) {
    const ImpossiblePreselection& p = impossible[n];
    const std::string cell = day_cells(c.show(p.airing.show), {p.airing.day});
    std::vector<std::string> reasons;
    for (const Breach& breach : p.breaches)
      reasons.push_back(breach_reason(c.cm.rules, c.brief, c.tv, c.show(p.airing.show), p.airing, breach));
    const std::string sentence =
        fmt::format("{}: the preselected {}{} cannot air there: {}: remove it from {}{}", c.tv, c.airing(p.airing),
                    cell.empty() ? "" : " (" + cell + ")", joined(reasons, "; "),
                    cell.empty() ? "the day cells of plan.xlsx" : "that cell",
                    p.breaches.size() == 1 ? or_else(p.breaches.front().rule) : std::string());
    if (n < told_preselections) {
      told.push_back({sentence, {}});
    } else {
      told.back().details.push_back(sentence);
    }
  }
  if (impossible.size() > told_preselections) {
    told.back().sentence += fmt::format(
        " (and {} more preselected airings that cannot air where they stand, listed in "
        "the log)",
        impossible.size() - told_preselections);
  }
  return told;
}

std::string times(std::int64_t n) { return fmt::format("{} time{}", n, n == 1 ? "" : "s"); }

Told crowded_preselections(const Context& c) {
  const auto cap = c.brief.max_same_show_in_3_days;
  const auto needed = static_cast<std::int64_t>(std::llround(c.bound().least_change));
  std::vector<std::string> spans;
  for (const CrowdedDays& crowded : c.bound().crowded) {
    std::vector<std::string> dates;
    for (int j : crowded.days) dates.push_back(c.date(j));
    const std::string cells = day_cells(c.show(crowded.show), crowded.days);
    spans.push_back(fmt::format("show {} has {} preselected airings in the three days from {} to {}{}",
                                c.show(crowded.show).name, crowded.days.size(), c.date(crowded.first_day),
                                c.date(crowded.first_day + 2), cells.empty() ? "" : " (" + cells + ")"));
  }
  const CrowdedDays& first = c.bound().crowded.front();
  const auto extra = static_cast<std::int64_t>(first.days.size()) - cap;
  std::string sentence = fmt::format(
      "{}: {}, while the three-day cap lets a show air at most {} in any three days: remove {} of them or "
      "raise the brief's parameter tv_show_param_max_spots_in_3_days to {}",
      c.tv, spans.front(), times(cap), extra, needed);
  if (spans.size() > 1) {
    sentence +=
        fmt::format(" (and {} more three days with too many preselected airings, listed in the log)", spans.size() - 1);
  }
  return {sentence, spans.size() > 1 ? spans : std::vector<std::string>{}};
}

std::optional<Told> preselections_over_cap(const Context& c) {
  const std::vector<CapExcess>& over = c.bound().over;
  switch (c.b.family.rule) {
    case Rule::budget_ceiling: {
      const double least = c.b.nearest_budget ? *c.b.nearest_budget
                           : c.b.budget_bound ? *c.b.budget_bound
                                              : over.front().sold / plan_limits::budget_high;
      const std::string budget =
          c.budget_told
              ? ""
              : fmt::format("raise the client budget (brief column tv_info_budget_eur_col) to at least {} or ",
                            euros(rounded_up(least, 2)));
      return Told{
          fmt::format("{}: the preselected airings alone sell for {}, above the budget window's upper side of {} "
                      "({} of the client budget of {}): {}remove preselected airings from the day cells of "
                      "plan.xlsx",
                      c.tv, euros(over.front().sold), euros(over.front().cap), percent(plan_limits::budget_high),
                      euros(c.budget()), budget),
          {}};
    }
    case Rule::spot_cap: {
      std::vector<std::string> parts;
      for (const CapExcess& e : over) {
        parts.push_back(fmt::format(
            "the preselected airings of {} alone sell for {}, above its cap of {} ({} of its share {} of the client "
            "budget): raise its share (brief column spots_info_share_col) to at least {} or remove some of them",
            c.spot_name(e.spot), euros(e.sold), euros(e.cap), percent(plan_limits::spot_cap),
            decimal(c.brief.spots_info[static_cast<std::size_t>(e.spot)].share.value, 4),
            decimal(rounded_up(e.sold / (plan_limits::spot_cap * c.budget()), 3), 3)));
      }
      return Told{fmt::format("{}: the caps per spot: {}", c.tv, joined(parts, "; ")), {}};
    }
    default: {
      // The weeks whose preselections alone pass their caps, told together.
      std::vector<CapExcess> weeks;
      for (const BlockingFamily& b : c.d.families) {
        if (b.bound && b.bound->kind == BoundCause::Kind::preselections_over_cap && b.family.rule == Rule::week_cap)
          weeks.push_back(b.bound->over.front());
      }
      if (weeks.empty() || weeks.front().week != over.front().week) return std::nullopt;
      if (weeks.size() == 1) {
        const CapExcess& e = weeks.front();
        return Told{fmt::format("{}: the preselected airings in ISO week {} alone sell for {}, above its cap of {} ({} "
                                "of its share {} of the weekly GRP budgets times the client budget): raise its weekly "
                                "GRP budget (brief, below the week numbers right of weekly_grp_budgets_col) to a share "
                                "of at least {} or remove some of them",
                                c.tv, e.week, euros(e.sold), euros(e.cap), percent(plan_limits::week_cap),
                                decimal(c.brief.week_budgets_share.at(e.week), 4),
                                decimal(rounded_up(e.sold / (plan_limits::week_cap * c.budget()), 3), 3)),
                    {}};
      }
      std::vector<std::string> sold;
      std::vector<std::string> shares;
      std::vector<std::string> needed;
      for (const CapExcess& e : weeks) {
        sold.push_back(fmt::format("{} ({} against its cap of {}, its share {})", e.week, euros(e.sold), euros(e.cap),
                                   decimal(c.brief.week_budgets_share.at(e.week), 4)));
        needed.push_back(decimal(rounded_up(e.sold / (plan_limits::week_cap * c.budget()), 3), 3));
      }
      return Told{fmt::format("{}: the preselected airings alone sell for more than the caps of ISO weeks {}, each "
                              "week's cap {} of its share of the weekly GRP budgets times the client budget: raise "
                              "their weekly GRP budgets (brief, below the week numbers right of "
                              "weekly_grp_budgets_col) to shares of at least {} respectively or remove some of them",
                              c.tv, listed_in_words(sold), percent(plan_limits::week_cap), listed_in_words(needed)),
                  {}};
    }
  }
}

Told selling_out_of_reach(const Context& c) {
  const BoundCause& bound = c.bound();
  const std::string reach = euros(bound.reach);
  const std::string need = euros(bound.asked);
  switch (c.b.family.rule) {
    case Rule::spot_cap:
    case Rule::week_cap: {
      const bool spots = c.b.family.rule == Rule::spot_cap;
      const double factor = spots ? plan_limits::spot_cap : plan_limits::week_cap;
      std::vector<std::string> caps;
      std::vector<std::string> names;
      std::vector<std::string> short_names;  // "A", "27": after "spots" or "ISO weeks"
      std::vector<std::string> needs;
      std::vector<std::string> found;
      for (const CapExcess& e : bound.over) {
        const double share = spots ? c.brief.spots_info[static_cast<std::size_t>(e.spot)].share.value
                                   : c.brief.week_budgets_share.at(e.week);
        const std::string name = spots ? c.spot_name(e.spot) : fmt::format("ISO week {}", e.week);
        short_names.push_back(spots ? c.brief.spots_info[static_cast<std::size_t>(e.spot)].lab
                                    : std::to_string(e.week));
        caps.push_back(
            fmt::format("{} may sell for at most {} ({} of its share {} of {}), though its airings could "
                        "sell for {}",
                        name, euros(e.cap), percent(factor), decimal(share, 4),
                        spots ? "the client budget" : "the weekly GRP budgets times the client budget", euros(e.sold)));
        names.push_back(name);
        // The share whose cap sells that much.
        const auto share_for = [&](double sold) { return decimal(rounded_up(sold / (factor * c.budget()), 3), 3); };
        if (e.need > 0.0) needs.push_back(share_for(e.need));
        if (e.found) found.push_back(share_for(*e.found));
      }
      const bool one = names.size() == 1;
      const std::string column =
          spots ? "brief column spots_info_share_col" : "brief, below the week numbers right of weekly_grp_budgets_col";
      const std::string whose = one ? names.front() : (spots ? "spots " : "ISO weeks ") + listed_in_words(short_names);
      std::string change = fmt::format("raise the {}{} of {} ({})", spots ? "share" : "weekly GRP budget",
                                       one ? "" : "s", whose, column);
      const std::string respectively = one ? "" : " respectively";
      const std::string to = spots ? "to " : one ? "to a share of " : "to shares of ";
      if (needs.size() == names.size()) {
        change += fmt::format(" {}at least {}{}", to, listed_in_words(needs), respectively);
        if (found.size() == names.size() && found != needs)
          change += fmt::format(" (a plan was found at {})", listed_in_words(found));
      } else if (found.size() == names.size()) {
        change += fmt::format(" {}{}{}, at which a plan was found", to, listed_in_words(found), respectively);
      }
      return {fmt::format("{}: the caps per {} let the airings sell for at most {}, below {}: {}: {}", c.tv,
                          spots ? "spot" : "ISO week", reach, c.lower_side(bound.asked), joined(caps, "; "), change),
              {}};
    }
    case Rule::flight_dates: {
      // The spots whose flights no show may air in, or else every spot of a shorter flight.
      std::vector<std::string> closed;
      std::vector<std::string> shorter;
      for (int k = 0; k < c.cm.spot_cnt; ++k) {
        const DayRange& flight = c.cm.rules.flights[static_cast<std::size_t>(k)];
        if (flight.first == 0 && flight.last == c.cm.day_cnt - 1) continue;
        bool open = false;
        for (int j = flight.first; j <= flight.last && !open; ++j) open = day_open(c, j);
        const SpotInfo& spot = c.brief.spots_info[static_cast<std::size_t>(k)];
        const std::string flies = fmt::format("{} flies from {} to {}", c.spot_name(k), text_form(spot.spot_start_date),
                                              text_form(spot.spot_end_date));
        (open ? shorter : closed).push_back(open ? flies : flies + ", days on which no show may air");
      }
      const std::vector<std::string>& flights = closed.empty() ? shorter : closed;
      return {fmt::format("{}: the flight dates of the spots let the airings sell for at most {}, below {}: {}: "
                          "widen {} (brief columns spots_info_start_date_col and spots_info_end_date_col)",
                          c.tv, reach, c.lower_side(bound.asked), joined(flights, "; "),
                          flights.size() == 1 ? "its flight" : "their flights"),
              {}};
    }
    case Rule::pause: {
      const Date first = std::chrono::floor<std::chrono::days>(c.tv_info.pause_start->at);
      const Date last = std::chrono::floor<std::chrono::days>(c.tv_info.pause_end->at);
      bool covers_every_open_day = true;
      for (int j = 0; j < c.cm.day_cnt && covers_every_open_day; ++j) {
        covers_every_open_day = c.cm.rules.pause->contains(j) || !day_open(c, j);
      }
      return {fmt::format("{}: the pause from {} to {} {}, so the allowed airings sell for at most {}, below {}: "
                          "shorten it (brief columns tv_info_pause_start_date_col and tv_info_pause_end_date_col)",
                          c.tv, text_form(first), text_form(last),
                          covers_every_open_day ? "covers every day on which a show may air" : "leaves too few days",
                          reach, c.lower_side(bound.asked)),
              {}};
    }
    case Rule::three_day_cap: {
      const auto cap = c.brief.max_same_show_in_3_days;
      return {fmt::format("{}: the three-day cap lets a show air at most {} in any three days, so the allowed airings "
                          "sell for at most {}, below {}: raise the brief's parameter "
                          "tv_show_param_max_spots_in_3_days to {}",
                          c.tv, times(cap), reach, c.lower_side(bound.asked), std::llround(bound.least_change)),
              {}};
    }
    default:
      break;
  }
  const std::optional<double> budget = c.b.nearest_budget ? c.b.nearest_budget : c.b.budget_bound;
  if (bound.nothing_fits) {
    const std::string change =
        budget ? " to at least " + euros(rounded_up(*budget, 2)) : std::string(", or lower the prices per airing");
    return {fmt::format("{}: the budget window needs a selling value of at least {} ({} of the client budget of {}), "
                        "while the allowed airings reach at most {} within its upper side of {}: raise the client "
                        "budget (brief column tv_info_budget_eur_col){}",
                        c.tv, need, percent(plan_limits::budget_low), euros(c.budget()), reach,
                        euros(plan_limits::budget_high * c.budget()), change),
            {}};
  }
  const std::string change = budget ? " to at most " + euros(rounded_down(*budget, 2)) : std::string();
  return {fmt::format("{}: the budget window needs a selling value of at least {} ({} of the client budget of {}), "
                      "while the allowed airings reach at most {}: raise what is allowed or lower the client budget "
                      "(brief column tv_info_budget_eur_col){}",
                      c.tv, need, percent(plan_limits::budget_low), euros(c.budget()), reach, change),
          {}};
}

Told grps_out_of_reach(const Context& c) {
  const BoundCause& bound = c.bound();
  const double found = bound.found.value_or(bound.reach);
  std::string reach = "at most " + one_decimal(found);
  if (bound.found && one_decimal(bound.reach) != one_decimal(found)) {
    reach = fmt::format("at most {} (the best plan found: {})", one_decimal(bound.reach), one_decimal(found));
  }
  return {
      fmt::format("{}: the GRP target asks for {} GRP ({} of its {}), while {} GRP can be reached within the "
                  "budget window and the other rules: lower the GRP target (brief column tv_info_grp_col) to at "
                  "most {} or leave it empty",
                  c.tv, one_decimal(bound.asked), percent(plan_limits::grp_floor), brief_number(*c.tv_info.target_grp),
                  reach, one_decimal(rounded_down(found / plan_limits::grp_floor, 1))),
      {}};
}

Told affinity_out_of_reach(const Context& c) {
  const BoundCause& bound = c.bound();
  const double target = c.tv_info.target_aff.value;
  std::string reach;
  double change = bound.reach;
  if (!bound.found) {
    reach = fmt::format("no plan within the budget window and the other rules reaches more than {}",
                        decimal(bound.reach, 3));
  } else if (decimal(*bound.found, 3) == decimal(bound.reach, 3)) {
    reach = fmt::format("the best affinity a plan can reach within the budget window and the other rules is {}",
                        decimal(*bound.found, 3));
    change = *bound.found;
  } else {
    reach = fmt::format(
        "the best affinity found within the budget window and the other rules is {}, and no plan reaches more than {}",
        decimal(*bound.found, 3), decimal(bound.reach, 3));
    change = *bound.found;
  }
  return {
      fmt::format("{}: the affinity target asks for TRP of at least {} times the GRPs{}, while {}: lower the "
                  "affinity target (brief column tv_info_aff_col) to at most {}",
                  c.tv, decimal(target, 4), above_every_show(c, target), reach, decimal(rounded_down(change, 2), 2)),
      {}};
}

}  // namespace

std::vector<Told> told_bound(const Context& c) {
  switch (c.bound().kind) {
    case BoundCause::Kind::impossible_preselections:
      return impossible_preselections(c);
    case BoundCause::Kind::crowded_preselections:
      return {crowded_preselections(c)};
    case BoundCause::Kind::preselections_over_cap:
      if (std::optional<Told> told = preselections_over_cap(c)) return {*told};
      return {};
    case BoundCause::Kind::selling_out_of_reach:
      return {selling_out_of_reach(c)};
    case BoundCause::Kind::grps_out_of_reach:
      return {grps_out_of_reach(c)};
    case BoundCause::Kind::affinity_out_of_reach:
      return {affinity_out_of_reach(c)};
  }
  return {};
}

}  // namespace spotplan::diagnosis
