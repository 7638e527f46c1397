#include "placement/diagnosis/explanation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "inputs/text.h"
#include "placement/campaign_calendar.h"
#include "placement/channel_rules.h"
#include "placement/diagnosis/diagnosis_model.h"
#include "placement/diagnosis/figures.h"
#include "placement/diagnosis/least_change.h"

namespace spotplan::diagnosis {
namespace {

// Lists of airings in the log stop after this many, with a count of the rest.
constexpr std::size_t listed_airings = 20;
// On the console, after this many.
constexpr std::size_t named_airings = 3;
// Preselections that cannot air where they stand get a console line each, up to this many.
constexpr std::size_t told_preselections = 10;

// Everything a sentence may need about the channel and one family of the set.
struct Context {
  const Diagnosis& d;
  const ChannelModel& cm;
  const std::string& tv;
  const BriefInfo& brief;
  const TVInfo& tv_info;
  const std::vector<ShowInfo>& shows;
  const BlockingFamily& b;
  const std::vector<std::size_t>& rows;  // the family's rows
  std::vector<double> violations;        // of every row of the model, by the family's plan
  bool budget_told = false;              // the client budget alone is told first

  double budget() const { return tv_info.client_budget_eur.value; }
  Date date_of(int j) const { return *brief.start_date + std::chrono::days{j}; }
  std::string date(int j) const { return text_form(date_of(j)); }
  const lp::Constraint& row(std::size_t r) const { return cm.model.constraints[r]; }
  bool broken(std::size_t r) const { return is_broken(row(r), violations[r]); }
  // The row's left-hand side in the family's plan.
  double in_plan(std::size_t r) const {
    return row(r).sense == lp::Sense::greater_equal ? row(r).rhs - violations[r] : row(r).rhs + violations[r];
  }
  std::string spot_name(int k) const { return "spot " + brief.spots_info[static_cast<std::size_t>(k)].lab; }
  const ShowInfo& show(int i) const { return shows[static_cast<std::size_t>(i)]; }
  const BoundCause& bound() const { return *b.bound; }
  // The budget window's lower side, for sentences that measure the airings against it.
  std::string lower_side(double floor) const {
    return fmt::format("the budget window's lower side of {} ({} of the client budget of {})", euros(floor),
                       percent(plan_limits::budget_low), euros(budget()));
  }
  std::string airing(const Placement& p) const {
    return fmt::format("{} in show {} on {}", spot_name(p.spot), shows[static_cast<std::size_t>(p.show)].name,
                       date(p.day));
  }
};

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

std::string joined(const std::vector<std::string>& parts, const std::string& glue) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : glue) + part;
  return text;
}

// Whether some show may air on day j by its own dates and weekdays.
bool day_open(const Context& c, int j) {
  for (const ShowInfo& show : c.shows) {
    if (show.allowed_dates[static_cast<std::size_t>(j)] && show.allowed_days.contains(iso_weekday(c.date_of(j)))) {
      return true;
    }
  }
  return false;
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

// ", above every show's affinity (the highest is 1.3, of show fitness flow)" when it is.
std::string above_every_show(const Context& c, double target) {
  double best_show = 0.0;
  std::string best_name;
  for (const ShowInfo& show : c.shows) {
    if (show.cpp_coef > 0.0 && show.cpp_target_coef / show.cpp_coef > best_show) {
      best_show = show.cpp_target_coef / show.cpp_coef;
      best_name = show.name;
    }
  }
  if (best_show >= target) return "";
  return fmt::format(", above every show's affinity (the highest is {}, of show {})", decimal(best_show, 3), best_name);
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

// Why a preselected airing cannot air where it stands, and the change besides removing it.
struct Reason {
  std::string why;
  std::string or_else;
};

Reason reason(const Context& c, const ImpossiblePreselection& p) {
  const ShowInfo& show = c.show(p.airing.show);
  const SpotInfo& spot = c.brief.spots_info[static_cast<std::size_t>(p.airing.spot)];
  switch (p.conflict) {
    case Conflict::avoided_cell:
      return {"its cell has the fill that color_to_avoid marks as a day the show is not available", ""};
    case Conflict::weekday: {
      const int weekday = iso_weekday(c.date_of(p.airing.day));
      std::vector<std::string> days;
      for (int d : show.allowed_days) days.push_back(std::to_string(d));
      std::string airs = "the show airs on ";
      for (std::size_t n = 0; n < days.size(); ++n) airs += (n > 0 ? "," : "") + days[n];
      if (days.empty()) airs = "the show airs on no weekday";
      return {fmt::format("{} is a {} and {}", c.date(p.airing.day), weekday_name(weekday), airs), ""};
    }
    case Conflict::flight:
      return {fmt::format("{} flies from {} to {}", c.spot_name(p.airing.spot), text_form(spot.spot_start_date),
                          text_form(spot.spot_end_date)),
              " or widen the spot's flight (brief columns spots_info_start_date_col and spots_info_end_date_col)"};
    case Conflict::pause:
      return {fmt::format("the channel pauses from {} to {}",
                          text_form(std::chrono::floor<std::chrono::days>(c.tv_info.pause_start->at)),
                          text_form(std::chrono::floor<std::chrono::days>(c.tv_info.pause_end->at))),
              " or shorten the pause (brief columns tv_info_pause_start_date_col and tv_info_pause_end_date_col)"};
    case Conflict::week_without_budget:
      return {fmt::format("ISO week {} has a share of 0 of the weekly GRP budgets", p.week),
              " or give the week a weekly GRP budget (brief, below the week numbers right of weekly_grp_budgets_col)"};
  }
  return {};
}

std::vector<Told> impossible_preselections(const Context& c) {
  std::vector<Told> told;
  const std::vector<ImpossiblePreselection>& impossible = c.bound().impossible;
  for (std::size_t n = 0; n < impossible.size(); ++n) {
    const ImpossiblePreselection& p = impossible[n];
    const std::string cell = day_cells(c.show(p.airing.show), {p.airing.day});
    const Reason r = reason(c, p);
    const std::string sentence = fmt::format("{}: the preselected {}{} cannot air there: {}: remove it from {}{}", c.tv,
                                             c.airing(p.airing), cell.empty() ? "" : " (" + cell + ")", r.why,
                                             cell.empty() ? "the day cells of plan.xlsx" : "that cell", r.or_else);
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
                              c.tv, listing(sold), percent(plan_limits::week_cap), listing(needed)),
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
      const std::string whose = one ? names.front() : (spots ? "spots " : "ISO weeks ") + listing(short_names);
      std::string change = fmt::format("raise the {}{} of {} ({})", spots ? "share" : "weekly GRP budget",
                                       one ? "" : "s", whose, column);
      const std::string respectively = one ? "" : " respectively";
      const std::string to = spots ? "to " : one ? "to a share of " : "to shares of ";
      if (needs.size() == names.size()) {
        change += fmt::format(" {}at least {}{}", to, listing(needs), respectively);
        if (found.size() == names.size() && found != needs)
          change += fmt::format(" (a plan was found at {})", listing(found));
      } else if (found.size() == names.size()) {
        change += fmt::format(" {}{}{}, at which a plan was found", to, listing(found), respectively);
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

std::vector<Told> told_family(const Context& c) { return c.b.bound ? told_bound(c) : std::vector{searched_family(c)}; }

// The client budget alone, first; the set's own changes follow as the other way.
Told budget_alone(const Diagnosis& d, const std::string& tv, const TVInfo& tv_info) {
  const BudgetAlone& alone = *d.budget_alone;
  const bool raise = alone.raise;
  const auto in_cents = [raise](double value) { return euros(raise ? rounded_up(value, 2) : rounded_down(value, 2)); };
  const std::string at_least = raise ? "at least" : "at most";
  std::string needs;
  std::string to;
  if (alone.bound) {
    needs = fmt::format(": a plan needs {} {}", at_least, in_cents(*alone.bound));
    to = at_least + " " + in_cents(*alone.bound);
  }
  if (alone.with_plan) {
    const std::string with_plan = in_cents(*alone.with_plan);
    const bool there = alone.bound && in_cents(*alone.bound) == with_plan;
    needs += fmt::format(", and {} exists at {}", alone.bound ? "one" : "a plan", there ? "that budget" : with_plan);
    to = with_plan;
  }
  return {fmt::format("{}: the client budget of {} is too {} for the other rules of the brief and the plan{}: {} the "
                      "client budget (brief column tv_info_budget_eur_col) to {}, or else change all of the {} rules "
                      "below",
                      tv, euros(tv_info.client_budget_eur.value), raise ? "small" : "large", needs,
                      raise ? "raise" : "lower", to, d.families.size()),
          {}};
}

std::string seconds_text(double seconds) { return fmt::format("{:.1f} s", seconds); }

std::string heading(const Diagnosis& d, const std::string& tv) {
  const std::size_t n = d.families.size();
  std::string proof = d.minimal()     ? (n == 1 ? ", shown to be needed" : ", each shown to be needed")
                      : d.out_of_time ? "; the time limit ended the search early"
                                      : "; not all of them shown to be needed";
  if (d.may_need_more) proof += "; more may have to change";
  return fmt::format(
      "Why tv {} has no plan: {}{} {} of the brief and the plan must change for a plan to exist "
      "(found in {}{})",
      tv, d.budget_alone ? "the client budget alone, or " : "", n, n == 1 ? "rule" : "rules", seconds_text(d.seconds),
      proof);
}

}  // namespace

Explanation explain(const Diagnosis& d, const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                    const std::vector<ShowInfo>& shows) {
  Explanation e;
  switch (d.outcome) {
    case Diagnosis::Outcome::plan_exists:
      e.heading = fmt::format("Why tv {} has no plan: a plan that keeps every rule exists (found in {})", tv,
                              seconds_text(d.seconds));
      e.told.push_back({fmt::format("{}: a plan that keeps every rule exists, but the search did not find one within "
                                    "its time limit; nothing in the brief or the plan needs to change",
                                    tv),
                        {}});
      return e;
    case Diagnosis::Outcome::no_answer:
      if (d.solver_failed) {
        e.heading = fmt::format("Why tv {} has no plan: not found, the solver failed", tv);
        e.told.push_back(
            {fmt::format("{}: the solver failed while looking for the rules that keep it from a plan", tv), {}});
      } else {
        e.heading = fmt::format("Why tv {} has no plan: not found within {}", tv, seconds_text(d.seconds));
        e.told.push_back(
            {fmt::format("{}: the diagnosis could not tell within its time limit which rules keep it from a plan", tv),
             {}});
      }
      return e;
    case Diagnosis::Outcome::blocked:
      break;
  }
  e.heading = heading(d, tv);
  const ChannelFamilies cf = channel_families(cm);
  const TVInfo& tv_info = brief.tvs_info.at(tv);
  for (const BlockingFamily& b : d.families) {
    const auto f =
        static_cast<std::size_t>(std::find(cf.families.begin(), cf.families.end(), b.family) - cf.families.begin());
    Context c{d,
              cm,
              tv,
              brief,
              tv_info,
              shows,
              b,
              cf.rows[f],
              b.plan.empty() ? std::vector<double>(cm.model.constraints.size(), 0.0) : row_violations(cm, b.plan),
              d.budget_alone.has_value()};
    for (Told& told : told_family(c)) {
      if (!b.proven) told.sentence += " (not shown to be needed: the time limit ended the search)";
      // After the budget alone, each of them is part of the other way.
      if (d.budget_alone) told.sentence.insert(tv.size() + 2, "or: ");
      e.told.push_back(std::move(told));
    }
  }
  if (d.budget_alone) e.told.insert(e.told.begin(), budget_alone(d, tv, tv_info));
  if (d.may_need_more) {
    e.told.push_back(
        {fmt::format("{}: changing {} may not be enough: the time limit ended the search before a plan "
                     "showed {} to be enough",
                     tv, d.families.size() == 1 ? "this" : "these", d.families.size() == 1 ? "it" : "them"),
         {}});
  }
  return e;
}

}  // namespace spotplan::diagnosis
