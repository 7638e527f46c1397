// A tiny channel with a written plan whose figures are worked out by hand: 7 days from
// Thursday 4 June 2026 (ISO weeks 23 and 24), spots A (30 s) and B (15 s, half price), a
// prime-time show, an off-prime-time show and a show without a class; and channels whose
// figures are set by hand, one for each mark of the results.
#pragma once

#include <chrono>

#include "inputs/records.h"
#include "inputs/text.h"
#include "report/plan_figures.h"

namespace spotplan::testing {

inline Date june(unsigned day) { return Date{std::chrono::year{2026} / std::chrono::June / std::chrono::day{day}}; }

struct ReportChannel {
  std::string tv = "tva";
  BriefInfo brief;
  std::vector<ShowInfo> shows;
  LabelMatrix labels;
};

inline ShowInfo report_show(std::string plan_name, std::optional<bool> pt, double grp, double trp, double k2,
                            double k3) {
  ShowInfo show;
  show.name = lower_case(plan_name);
  show.plan_name = std::move(plan_name);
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
  tv.brief_name = "Télé Ä";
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
  c.shows = {report_show("Prime", true, 2.0, 2.4, 1.0, 1.0), report_show("Day", false, 1.0, 0.5, 1.5, 1.0),
             report_show("Other", std::nullopt, 3.0, 3.0, 1.0, 2.0)};
  // The blank plan preselects A in Prime on Thursday, which the plan keeps, and A in Day on
  // Friday, which it does not.
  c.shows[0].preselected_spots[0] = 0;
  c.shows[1].preselected_spots[1] = 0;
  // Day:       Thu  Fri  Sat  Sun  Mon  Tue  Wed
  c.labels = {{"A", "", "", "", "B", "A", ""},
              {"", "B", "B", "", "", "", ""},
              {"", "", "", "A", "", "", "Z"}};  // Z names no spot
  return c;
}

// A plan that keeps every rule and meets its goals exactly: budget 1000 sold for 1000,
// 100 GRPs of which 35 in prime time against a brief of 35 %, affinity 1 against 0.9, one
// spot, and ISO weeks 14 and 15 of 7 days each, sold half and half as the brief asks.
inline PlanFigures exact_plan(std::string name) {
  PlanFigures f = figures_without_plan(lower_case(name), "Optimal");
  f.name = std::move(name);
  f.has_plan = true;
  f.client_budget = 1000.0;
  f.pt_share_target = 0.35;
  f.target_aff = 0.9;
  f.spot_caps = {1020.0};
  f.spot_airings = {50};
  f.spot_selling = {1000.0};
  f.airings = 50;
  f.grps = 100.0;
  f.pt_grps = 35.0;
  f.trps = 100.0;
  f.selling_value = 1000.0;
  f.buying_cost = 600.0;
  for (const std::int64_t week : {14, 15}) {
    WeekFigures w;
    w.week = week;
    w.days = 7;
    w.airings = 25;
    w.spot_airings = {25};
    w.grps = 50.0;
    w.spot_grps = {50.0};
    w.selling_value = 500.0;
    w.brief_share = 0.5;
    w.budget = 500.0;
    w.cap = 600.0;
    f.weeks.push_back(w);
  }
  f.day_airings.assign(14, 3);
  return f;
}

// One channel for each case of the results' marks, in this order: all met; the prime-time
// share 9 points above the brief; 5 points above it, not yet marked; week 14 6 points
// behind its share; a loss; a plan outside its budget window; and a failed channel.
inline std::vector<PlanFigures> marked_channels() {
  std::vector<PlanFigures> channels;
  channels.push_back(exact_plan("Nova One"));
  channels.push_back(exact_plan("Kanal Östra"));
  channels.back().pt_grps = 44.0;
  channels.push_back(exact_plan("Sonne TV"));
  channels.back().pt_grps = 40.0;
  channels.push_back(exact_plan("Ville Été"));
  channels.back().weeks[0].selling_value = 440.0;
  channels.back().weeks[1].selling_value = 560.0;
  channels.push_back(exact_plan("Loss TV"));
  channels.back().buying_cost = 1200.0;
  channels.push_back(exact_plan("Short TV"));
  channels.back().selling_value = 900.0;
  channels.back().spot_selling = {900.0};
  channels.back().weeks[0].selling_value = 450.0;
  channels.back().weeks[1].selling_value = 450.0;
  channels.push_back(figures_without_plan("failedtv", "Infeasible"));
  channels.back().name = "Failed TV";
  return channels;
}

}  // namespace spotplan::testing
