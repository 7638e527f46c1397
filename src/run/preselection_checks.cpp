#include "run/preselection_checks.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>

#include "inputs/plan_cells.h"
#include "inputs/text.h"
#include "placement/campaign_calendar.h"
#include "placement/channel_rules.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

constexpr std::array<const char*, 7> weekday_names = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                      "Friday", "Saturday", "Sunday"};

Date date_of(const BriefInfo& brief, int day) { return *brief.start_date + std::chrono::days{day}; }

std::string dates(const BriefInfo& brief, const DayRange& range) {
  return fmt::format("from {} to {}", text_form(date_of(brief, range.first)), text_form(date_of(brief, range.last)));
}

std::string weekdays(const std::set<int>& days) {
  if (days.empty()) return "no weekday (its weekday cell is empty)";
  return fmt::format("{}", fmt::join(days, ","));
}

// What rules out the spot on this show and day, one reason per rule.
std::vector<std::string> reasons_against(const ChannelRules& rules, const BriefInfo& brief, const std::string& tv,
                                         const ShowInfo& show, int day, int spot) {
  std::vector<std::string> reasons;
  const Date date = date_of(brief, day);
  if (!show.allowed_dates[static_cast<std::size_t>(day)]) {
    reasons.push_back("its day cell has the fill colour of color_to_avoid");
  }
  if (const int weekday = iso_weekday(date); !show.allowed_days.contains(weekday)) {
    reasons.push_back(fmt::format("{} is a {} and the show airs on {}", text_form(date),
                                  weekday_names[static_cast<std::size_t>(weekday - 1)], weekdays(show.allowed_days)));
  }
  const SpotInfo& info = brief.spots_info[static_cast<std::size_t>(spot)];
  if (!rules.flights[static_cast<std::size_t>(spot)].contains(day)) {
    reasons.push_back(fmt::format("spot {} airs from {} to {}", shown_text(info.lab), text_form(info.spot_start_date),
                                  text_form(info.spot_end_date)));
  }
  if (rules.pause && rules.pause->contains(day)) {
    const TVInfo& tv_info = brief.tvs_info.at(tv);
    reasons.push_back(fmt::format("tv {} pauses from {} to {}", tv,
                                  text_form(std::chrono::floor<std::chrono::days>(tv_info.pause_start->at)),
                                  text_form(std::chrono::floor<std::chrono::days>(tv_info.pause_end->at))));
  }
  for (const int w : rules.week_caps_of_day[static_cast<std::size_t>(day)]) {
    const WeekCap& week = rules.week_caps[static_cast<std::size_t>(w)];
    if (week.budget == 0.0) reasons.push_back(fmt::format("ISO week {} has a GRP budget of 0 in the brief", week.week));
  }
  return reasons;
}

// The preselections of a show beyond the cap in some three days in a row: of the ones in
// those days, all after the first `cap`, each with the first such three days.
void add_three_day_breaches(const ChannelRules& rules, const BriefInfo& brief, const ShowInfo& show,
                            std::vector<std::string>& reason_of_day) {
  const auto preselected = [&](int j) { return show.preselected_spots[static_cast<std::size_t>(j)] != -1; };
  for (int first = 0; first + 2 < rules.day_cnt; ++first) {
    std::vector<int> days;
    for (int j = first; j <= first + 2; ++j) {
      if (preselected(j)) days.push_back(j);
    }
    if (static_cast<std::int64_t>(days.size()) <= rules.three_day_cap) continue;
    for (std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(rules.three_day_cap, 0)); n < days.size();
         ++n) {
      std::string& reason = reason_of_day[static_cast<std::size_t>(days[n])];
      if (!reason.empty()) continue;
      reason = fmt::format(
          "the show has {} preselected airings in the three days {}, more than the {} of max_same_show_in_3_days",
          days.size(), dates(brief, {first, first + 2}), rules.three_day_cap);
    }
  }
}

}  // namespace

std::vector<PreselectionBreach> impossible_preselections(const std::string& tv, const BriefInfo& brief,
                                                         const std::vector<ShowInfo>& shows) {
  std::vector<PreselectionBreach> breaches;
  const ChannelRules rules = channel_rules(tv, brief, shows);
  for (int i = 0; i < rules.show_cnt; ++i) {
    const ShowInfo& show = shows[static_cast<std::size_t>(i)];
    std::vector<std::string> three_days(static_cast<std::size_t>(rules.day_cnt));
    add_three_day_breaches(rules, brief, show, three_days);
    for (int j = 0; j < rules.day_cnt; ++j) {
      const int k = show.preselected_spots[static_cast<std::size_t>(j)];
      if (k == -1) continue;
      std::vector<std::string> reasons = reasons_against(rules, brief, tv, show, j, k);
      if (!three_days[static_cast<std::size_t>(j)].empty()) reasons.push_back(three_days[static_cast<std::size_t>(j)]);
      if (!reasons.empty()) breaches.push_back({i, j, k, std::move(reasons)});
    }
  }
  return breaches;
}

void warn_of_impossible_preselections(const workbook::Sheet& ws, int col_plan_start, const std::string& tv,
                                      const BriefInfo& brief, const std::vector<ShowInfo>& shows) {
  for (const PreselectionBreach& breach : impossible_preselections(tv, brief, shows)) {
    std::string reasons;
    for (const std::string& reason : breach.reasons) reasons += (reasons.empty() ? "" : "; ") + reason;
    log_warning(
        fmt::format("{}: preselected spot {} of tv {} on {} cannot air there: {}",
                    cell_place(ws, shows[static_cast<std::size_t>(breach.show)].row, col_plan_start + breach.day),
                    shown_text(brief.spots_info[static_cast<std::size_t>(breach.spot)].lab), tv,
                    text_form(date_of(brief, breach.day)), reasons));
  }
}

}  // namespace spotplan
