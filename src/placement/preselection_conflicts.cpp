#include "placement/preselection_conflicts.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>

#include "inputs/text.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

Date date_of(const BriefInfo& brief, int day) { return *brief.start_date + std::chrono::days{day}; }

Date day_of(const DateTime& at) { return std::chrono::floor<std::chrono::days>(at.at); }

// Each preselection of a show beyond the cap in some three days in a row, with the first
// such three days: per day of the show, of count 0 where none.
std::vector<Breach> three_day_breaches(const ChannelRules& rules, const std::vector<int>& preselected_days) {
  std::vector<Breach> of_day(static_cast<std::size_t>(rules.day_cnt));
  const auto keep = static_cast<std::size_t>(std::max<std::int64_t>(rules.three_day_cap, 0));
  for (int first = 0; first + 2 < rules.day_cnt; ++first) {
    std::vector<int> days;
    for (int j : preselected_days) {
      if (j >= first && j <= first + 2) days.push_back(j);
    }
    if (static_cast<std::int64_t>(days.size()) <= rules.three_day_cap) continue;
    for (std::size_t n = keep; n < days.size(); ++n) {
      Breach& breach = of_day[static_cast<std::size_t>(days[n])];
      if (breach.count == 0) breach = {Conflict::three_day_cap, 0, first, days.size()};
    }
  }
  return of_day;
}

std::vector<Breach> single_breaches(const ChannelRules& rules, const ShowInfo& show, const Placement& p) {
  std::vector<Breach> breaches;
  if (!show.allowed_dates[static_cast<std::size_t>(p.day)]) breaches.push_back({Conflict::avoided_cell});
  if (!show.allowed_days.contains(rules.weekday(p.day))) breaches.push_back({Conflict::weekday});
  if (!rules.flights[static_cast<std::size_t>(p.spot)].contains(p.day)) breaches.push_back({Conflict::flight});
  if (rules.pause && rules.pause->contains(p.day)) breaches.push_back({Conflict::pause});
  for (const int w : rules.week_caps_of_day[static_cast<std::size_t>(p.day)]) {
    const WeekCap& week = rules.week_caps[static_cast<std::size_t>(w)];
    if (week.budget == 0.0) breaches.push_back({Conflict::week_without_budget, week.week});
  }
  return breaches;
}

}  // namespace

std::vector<ImpossiblePreselection> preselections_that_cannot_air(const ChannelRules& rules,
                                                                  const std::vector<ShowInfo>& shows) {
  std::vector<ImpossiblePreselection> impossible;
  // The preselections come show by show, day by day.
  for (auto from = rules.preselections.begin(); from != rules.preselections.end();) {
    const auto to =
        std::find_if(from, rules.preselections.end(), [&](const Placement& p) { return p.show != from->show; });
    std::vector<int> days;
    for (auto p = from; p != to; ++p) days.push_back(p->day);
    const std::vector<Breach> crowded = three_day_breaches(rules, days);
    for (auto p = from; p != to; ++p) {
      std::vector<Breach> breaches = single_breaches(rules, shows[static_cast<std::size_t>(p->show)], *p);
      if (const Breach& b = crowded[static_cast<std::size_t>(p->day)]; b.count > 0) breaches.push_back(b);
      if (!breaches.empty()) impossible.push_back({*p, std::move(breaches)});
    }
    from = to;
  }
  return impossible;
}

std::string breach_reason(const ChannelRules& rules, const BriefInfo& brief, const std::string& tv,
                          const ShowInfo& show, const Placement& airing, const Breach& breach) {
  switch (breach.rule) {
    case Conflict::avoided_cell:
      return "its day cell has the fill colour of color_to_avoid";
    case Conflict::weekday: {
      const std::string days = show.allowed_days.empty() ? "no weekday (its weekday cell is empty)"
                                                         : fmt::format("{}", fmt::join(show.allowed_days, ","));
      return fmt::format("{} is a {} and the show airs on {}", text_form(date_of(brief, airing.day)),
                         weekday_name(rules.weekday(airing.day)), days);
    }
    case Conflict::flight: {
      const SpotInfo& spot = brief.spots_info[static_cast<std::size_t>(airing.spot)];
      return fmt::format("spot {} airs from {} to {}", shown_text(spot.lab), text_form(spot.spot_start_date),
                         text_form(spot.spot_end_date));
    }
    case Conflict::pause: {
      const TVInfo& tv_info = brief.tvs_info.at(tv);
      return fmt::format("tv {} pauses from {} to {}", tv, text_form(day_of(*tv_info.pause_start)),
                         text_form(day_of(*tv_info.pause_end)));
    }
    case Conflict::week_without_budget:
      return fmt::format("ISO week {} has a GRP budget of 0 in the brief", breach.week);
    case Conflict::three_day_cap:
      return fmt::format(
          "the show has {} preselected airings in the three days from {} to {}, more than the {} of "
          "max_same_show_in_3_days",
          breach.count, text_form(date_of(brief, breach.first_day)), text_form(date_of(brief, breach.first_day + 2)),
          rules.three_day_cap);
  }
  return "";
}

std::string weekday_name(int weekday) {
  static constexpr std::array<const char*, 7> names = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
  return weekday >= 1 && weekday <= 7 ? names[static_cast<std::size_t>(weekday - 1)] : "?";
}

}  // namespace spotplan
