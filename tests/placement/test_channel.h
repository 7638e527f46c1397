// Tiny channels built by hand for the placement tests, and a fixture that points the
// run log at a fresh file.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/campaign_calendar.h"
#include "run/planning_limits.h"
#include "support/log_capture.h"

namespace spotplan::testing {

inline Date ymd(int y, unsigned m, unsigned d) {
  return Date{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
}

inline DateTime at_hour(Date day, int hour) { return DateTime{day + std::chrono::hours{hour}}; }

// The limits of every test that is not about the clock: the clock out of the way, a work
// limit in its place, so that a loaded machine gets the same search as an idle one.
inline const ChannelLimits pinned = pinned_limits();

struct TestChannel {
  std::string tv = "tva";
  BriefInfo brief;
  std::vector<ShowInfo> shows;

  TVInfo& tv_info() { return brief.tvs_info[tv]; }
  Date day(int j) const { return *brief.start_date + std::chrono::days{j}; }
};

// Every airing sells for 100 and buys for 40 (NPT) or 60 (PT) euros and brings 1 GRP and
// 1 TRP; every spot may take the whole budget; every ISO week of the campaign has share
// 1; no target binds. So the budget alone fixes the number of airings (budget / 100).
inline TestChannel make_channel(Date start, int day_cnt, int show_cnt, int spot_cnt, double budget) {
  TestChannel c;
  c.brief.start_date = start;
  c.brief.end_date = start + std::chrono::days{day_cnt - 1};
  c.brief.pt_share = 0.0;
  c.brief.max_same_show_in_3_days = 3;
  for (int k = 0; k < spot_cnt; ++k) {
    SpotInfo spot;
    spot.lab = std::string(1, static_cast<char>('A' + k));
    spot.duration = Number::whole(30);
    spot.share = 1.0;
    spot.spot_start_date = *c.brief.start_date;
    spot.spot_end_date = *c.brief.end_date;
    c.brief.spots_info.push_back(spot);
  }
  TVInfo tv;
  tv.name = "TV A";
  tv.client_budget_eur = budget;
  tv.cpp_selling_eur = 100.0;
  tv.scoef_selling = 1.0;
  tv.cpp_buying_npt_eur = 40.0;
  tv.cpp_buying_pt_eur = 60.0;
  tv.scoef_buying = 1.0;
  tv.target_aff = 0.0;
  c.brief.tvs_info[c.tv] = tv;
  for (int j = 0; j < day_cnt; ++j) c.brief.week_budgets_share[iso_week_number(c.day(j))] = 1.0;
  for (int i = 0; i < show_cnt; ++i) {
    ShowInfo show;
    show.name = "Show " + std::to_string(i);
    show.allowed_days = {1, 2, 3, 4, 5, 6, 7};
    show.allowed_dates.assign(static_cast<std::size_t>(day_cnt), true);
    show.pt = false;
    show.cpp_coef = 1.0;
    show.cpp_target_coef = 1.0;
    show.preselected_spots.assign(static_cast<std::size_t>(day_cnt), -1);
    c.shows.push_back(show);
  }
  return c;
}

// A readable name for a parameterised case: letters and digits kept, the rest '_'.
inline std::string case_name(const std::string& what) {
  std::string name;
  for (char ch : what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

inline int count_labels(const LabelMatrix& labels, const std::string& lab) {
  int n = 0;
  for (const auto& row : labels) {
    for (const auto& text : row) n += text == lab ? 1 : 0;
  }
  return n;
}

inline int count_placed(const std::vector<std::string>& row) {
  int n = 0;
  for (const auto& text : row) n += text.empty() ? 0 : 1;
  return n;
}

// Every test gets its own log file in its own folder.
class LoggedTest : public ::testing::Test {
 protected:
  std::string log_text() const { return log_.text(); }
  std::vector<std::string> log_lines() const { return log_.lines(); }
  const TempDir& dir() const { return log_.dir(); }

 private:
  LogCapture log_;
};

}  // namespace spotplan::testing
