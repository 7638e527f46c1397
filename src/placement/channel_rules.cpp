#include "placement/channel_rules.h"

#include <algorithm>
#include <chrono>

#include "placement/campaign_calendar.h"

namespace spotplan {
namespace {

Date date_of(const BriefInfo& brief, int j) { return *brief.start_date + std::chrono::days{j}; }

// The campaign days from `first` to `last`, both dates included.
DayRange days_between(const BriefInfo& brief, int day_cnt, Date first, Date last) {
  const int from = std::max(0, campaign_day_count(*brief.start_date, first) - 1);
  const int to = std::min(day_cnt - 1, campaign_day_count(*brief.start_date, last) - 1);
  return {from, to};
}

void set_where_spots_air(ChannelRules& r, const BriefInfo& brief, const TVInfo& tv_info,
                         const std::vector<ShowInfo>& shows) {
  r.first_weekday = iso_weekday(date_of(brief, 0));
  r.show_days.assign(static_cast<std::size_t>(r.show_cnt) * static_cast<std::size_t>(r.day_cnt), 0);
  for (int i = 0; i < r.show_cnt; ++i) {
    const ShowInfo& show = shows[static_cast<std::size_t>(i)];
    for (int j = 0; j < r.day_cnt; ++j) {
      const bool open =
          show.allowed_dates[static_cast<std::size_t>(j)] && show.allowed_days.contains(iso_weekday(date_of(brief, j)));
      r.show_days[static_cast<std::size_t>(i * r.day_cnt + j)] = open ? 1 : 0;
    }
  }
  for (const SpotInfo& spot : brief.spots_info)
    r.flights.push_back(days_between(brief, r.day_cnt, spot.spot_start_date, spot.spot_end_date));
  // A pause needs both ends; only their dates count.
  if (tv_info.pause_start && tv_info.pause_end) {
    r.pause = days_between(brief, r.day_cnt, std::chrono::floor<std::chrono::days>(tv_info.pause_start->at),
                           std::chrono::floor<std::chrono::days>(tv_info.pause_end->at));
  }
  mark_allowed_placements(r);
}

}  // namespace

void mark_allowed_placements(ChannelRules& r) {
  std::vector<unsigned char> no_budget(static_cast<std::size_t>(r.day_cnt), 0);
  for (const WeekCap& week : r.week_caps) {
    if (week.budget != 0.0) continue;
    for (int j : week.days) no_budget[static_cast<std::size_t>(j)] = 1;
  }
  r.allowed_marks.assign(r.placement(r.show_cnt, 0, 0), 0);
  for (int i = 0; i < r.show_cnt; ++i) {
    for (int j = 0; j < r.day_cnt; ++j) {
      if (!r.airs_on(i, j) || (r.pause && r.pause->contains(j)) || no_budget[static_cast<std::size_t>(j)]) continue;
      for (int k = 0; k < r.spot_cnt; ++k) {
        if (r.flights[static_cast<std::size_t>(k)].contains(j)) r.allowed_marks[r.placement(i, j, k)] = 1;
      }
    }
  }
}

std::vector<WeekCap> brief_week_caps(const BriefInfo& brief, double client_budget) {
  const int day_cnt = campaign_day_count(*brief.start_date, *brief.end_date);
  std::vector<int> week_numbers;
  for (int j = 0; j < day_cnt; ++j) week_numbers.push_back(iso_week_number(date_of(brief, j)));
  std::vector<WeekCap> weeks;
  for (const auto& [week, share] : brief.week_budgets_share) {
    const double budget = share * client_budget;
    weeks.push_back({week, days_of_brief_week(week, week_numbers), share, budget, plan_limits::week_cap * budget});
  }
  return weeks;
}

ChannelRules channel_rules(const std::string& tv, const BriefInfo& brief, const std::vector<ShowInfo>& shows) {
  const TVInfo& tv_info = brief.tvs_info.at(tv);
  ChannelRules r;
  r.show_cnt = static_cast<int>(shows.size());
  r.day_cnt = campaign_day_count(*brief.start_date, *brief.end_date);
  r.spot_cnt = static_cast<int>(brief.spots_info.size());
  for (const ShowInfo& show : shows) r.shows.push_back({show.cpp_coef, show.cpp_target_coef, show.pt.value_or(false)});
  r.show_spot_selling_prices = show_spot_selling_prices(tv, tv_info, brief.spots_info, shows);
  r.show_spot_buying_prices = show_spot_buying_prices(tv, tv_info, brief.spots_info, shows);

  r.client_budget = tv_info.client_budget_eur.value;
  r.budget_floor = plan_limits::budget_low * r.client_budget;
  r.budget_ceiling = plan_limits::budget_high * r.client_budget;
  for (const SpotInfo& spot : brief.spots_info)
    r.spot_caps.push_back(plan_limits::spot_cap * r.client_budget * spot.share.value);
  r.week_caps = brief_week_caps(brief, r.client_budget);
  r.week_caps_of_day.resize(static_cast<std::size_t>(r.day_cnt));
  for (std::size_t w = 0; w < r.week_caps.size(); ++w) {
    for (int j : r.week_caps[w].days) r.week_caps_of_day[static_cast<std::size_t>(j)].push_back(static_cast<int>(w));
  }
  set_where_spots_air(r, brief, tv_info, shows);
  for (int i = 0; i < r.show_cnt; ++i) {
    for (int j = 0; j < r.day_cnt; ++j) {
      const int k = shows[static_cast<std::size_t>(i)].preselected_spots[static_cast<std::size_t>(j)];
      if (k != -1) r.preselections.push_back({i, j, k});
    }
  }

  r.target_aff = tv_info.target_aff.value;
  if (tv_info.target_grp) r.grp_floor = plan_limits::grp_floor * tv_info.target_grp->value;
  r.three_day_cap = brief.max_same_show_in_3_days;
  r.pt_share = brief.pt_share.value;
  return r;
}

}  // namespace spotplan
