// A tiny channel with a written plan whose figures are worked out by hand: 7 days from
// Thursday 4 June 2026 (ISO weeks 23 and 24), spots A (30 s) and B (15 s, half price), a
// prime-time show, an off-prime-time show and a show without a class.
#pragma once

#include <chrono>

#include "inputs/records.h"

namespace spotplan::testing {

inline Date june(unsigned day) { return Date{std::chrono::year{2026} / std::chrono::June / std::chrono::day{day}}; }

struct ReportChannel {
  std::string tv = "tva";
  BriefInfo brief;
  std::vector<ShowInfo> shows;
  LabelMatrix labels;
};

inline ShowInfo report_show(std::string name, std::optional<bool> pt, double grp, double trp, double k2, double k3) {
  ShowInfo show;
  show.name = std::move(name);
  show.allowed_days = {1, 2, 3, 4, 5, 6, 7};
  show.allowed_dates.assign(7, true);
  show.pt = pt;
  show.cpp_coef = grp;
  show.cpp_target_coef = trp;
  show.k2_coef = k2;
  show.k3_coef = k3;
  show.preselected_spots.assign(7, -1);
  return show;
}

// Selling prices (A, B): prime 20, 10; day 15, 7.5; other 60, 30.
// Buying prices (A, B): prime 6, 3; day 3, 1.5; other 12, 6.
inline ReportChannel report_channel() {
  ReportChannel c;
  BriefInfo& b = c.brief;
  b.advertiser = std::string("Greenleaf");
  b.brand = std::string("Crunch");
  b.campaign = std::string("June");
  b.start_date = june(4);
  b.end_date = june(10);
  b.pt_share = 0.4;
  b.max_same_show_in_3_days = 2;
  for (const auto& [lab, duration] : {std::pair{"A", 30}, std::pair{"B", 15}}) {
    SpotInfo spot;
    spot.lab = lab;
    spot.duration = Number::whole(duration);
    spot.share = 0.5;
    spot.spot_start_date = june(4);
    spot.spot_end_date = june(10);
    b.spots_info.push_back(spot);
  }
  TVInfo tv;
  tv.name = c.tv;
  tv.client_budget_eur = 125.0;
  tv.cpp_selling_eur = 10.0;
  tv.scoef_selling = 1.0;
  tv.cpp_buying_npt_eur = 4.0;
  tv.cpp_buying_pt_eur = 6.0;
  tv.scoef_buying = 0.5;
  tv.target_aff = 0.9;
  tv.target_grp = Number(10.0);
  tv.tvc_scaling = Number(1.0);
  b.tvs_info[c.tv] = tv;
  b.week_budgets_share[23] = 0.6;
  b.week_budgets_share[24] = 0.4;
  b.week_budgets_share[25] = 0.0;  // no campaign day in it
  c.shows = {report_show("prime", true, 2.0, 2.4, 1.0, 1.0), report_show("day", false, 1.0, 0.5, 1.5, 1.0),
             report_show("other", std::nullopt, 3.0, 3.0, 1.0, 2.0)};
  // Day:       Thu  Fri  Sat  Sun  Mon  Tue  Wed
  c.labels = {{"A", "", "", "", "B", "A", ""},
              {"", "B", "B", "", "", "", ""},
              {"", "", "", "A", "", "", "Z"}};  // Z names no spot
  return c;
}

}  // namespace spotplan::testing
