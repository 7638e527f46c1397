// What one channel's written plan buys and delivers, counted from the spot labels that
// reached plan_out.xlsx, the show rows and the brief, never from the solver's objective.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inputs/records.h"

namespace spotplan {

struct WeekFigures {
  std::int64_t week = 0;  // the ISO week number as the brief writes it
  int days = 0;           // campaign days that the week covers
  int airings = 0;
  std::vector<int> spot_airings;  // in the order of the brief's spots
  double grps = 0.0;
  std::vector<double> spot_grps;
  double buying_cost = 0.0;
  double selling_value = 0.0;
  double brief_share = 0.0;  // the week's share of the budget in the brief
  double budget = 0.0;       // brief_share × client budget
  double cap = 0.0;          // the most that the week may sell for
};

// One show row of the channel's plan sheet.
struct ShowFigures {
  std::string name;  // as the plan sheet writes it
  std::optional<bool> pt;
  int airings = 0;
  std::vector<int> spot_airings;  // in the order of the brief's spots
  int preselected = 0;            // airings that the blank plan preselected
  double grps = 0.0;
  double buying_cost = 0.0;
  double selling_value = 0.0;
};

struct PlanFigures {
  std::string tv;    // the channel key
  std::string name;  // the channel as the brief writes it
  std::string status_name;
  // A success whose labels were written; a channel without a plan has no figures below.
  bool has_plan = false;

  // The brief's figures that the plan is measured against.
  double client_budget = 0.0;
  double pt_share_target = 0.0;
  double target_aff = 0.0;
  std::optional<double> target_grp;
  std::vector<double> spot_caps;  // the most that each spot may sell for

  std::vector<int> spot_airings;     // in the order of the brief's spots
  std::vector<double> spot_selling;  // what each spot's airings sell for
  int airings = 0;
  int preselected = 0;
  double grps = 0.0;
  double pt_grps = 0.0;
  double trps = 0.0;
  double pt_trps = 0.0;
  double buying_cost = 0.0;
  double selling_value = 0.0;
  std::vector<WeekFigures> weeks;  // the brief's weeks, in its order
  std::vector<int> day_airings;    // one per campaign day
  // The change of airings from one day to the next, summed over the pairs of days that
  // may both carry an airing, as the planning measures the evenness of the days.
  int daily_diff = 0;
  std::vector<ShowFigures> shows;  // in the order of the plan sheet

  // A channel without a plan: why, one line for each rule that must change.
  std::vector<std::string> why_no_plan;
};

// The figures of a channel whose labels were written. `label_mat` holds one row per show
// of `shows`; a label that names no spot of the brief counts as no airing.
PlanFigures plan_figures(const std::string& tv, const std::string& status_name, const BriefInfo& brief,
                         const std::vector<ShowInfo>& shows, const LabelMatrix& label_mat);
// A channel listed with its status alone: it failed, or nothing of it was written.
PlanFigures figures_without_plan(const std::string& tv, const std::string& status_name);
// The channel as the brief writes it; its key when the brief's text is empty.
std::string brief_name(const TVInfo& tv);

double npt_grps(const PlanFigures& f);
double npt_trps(const PlanFigures& f);
double margin(const PlanFigures& f);
// TRPs per GRP, and the prime-time share of the GRPs; nothing for a plan without GRPs.
std::optional<double> affinity(const PlanFigures& f);
std::optional<double> pt_share(const PlanFigures& f);
// The week's part of the channel's selling value; 0 when the plan sells nothing.
double planned_share(const PlanFigures& f, const WeekFigures& week);

// The rules a plan keeps, checked on the written plan within the solver's tolerance.
double budget_low(const PlanFigures& f);
double budget_high(const PlanFigures& f);
bool in_budget_window(const PlanFigures& f);
bool affinity_met(const PlanFigures& f);
// At least 95 % of the brief's GRP target; nothing when the brief sets none.
std::optional<bool> grp_target_met(const PlanFigures& f);
bool under_cap(const WeekFigures& week);
bool spot_caps_kept(const PlanFigures& f);
bool week_caps_kept(const PlanFigures& f);
// The rules that the plan breaks, of "budget", "GRP", "affinity", "spot cap" and "week cap".
std::vector<std::string> missed_rules(const PlanFigures& f);
// "met" when the plan keeps every rule above, else "missed: " and the rules it breaks.
std::string rules_text(const PlanFigures& f);
// Buying the airings costs more than they sell for.
bool is_loss(const PlanFigures& f);

// The goals the planning aims at without requiring them, as distances in percentage
// points: the prime-time share against the brief's (above it is positive), and the week
// whose share of the selling value lags furthest behind the brief's share (negative).
// A goal further off than this is marked.
inline constexpr double goal_mark_points = 5.0;
std::optional<double> pt_share_off(const PlanFigures& f);
struct WeekShortfall {
  std::int64_t week = 0;
  double points = 0.0;  // 0 or less
};
// Of the weeks that hold campaign days; nothing for a plan that sells nothing.
std::optional<WeekShortfall> largest_week_shortfall(const PlanFigures& f);
// Week by week: the planned share minus the brief's, in points.
double week_share_off(const PlanFigures& f, const WeekFigures& week);

// Points to one decimal, as every text and sheet shows them, so that a mark and the
// figure beside it agree (and no -0.0 shows for a share a hair below the brief's).
double rounded_points(double points);
// "+9.0 pts": points to one decimal, with their sign.
std::string points_text(double points);
// What a planner should look at: "PT +9.0 pts", "week 15 -6.2 pts", "loss".
std::vector<std::string> plan_marks(const PlanFigures& f);
// The marks joined by commas; empty without any.
std::string marks_text(const PlanFigures& f);

}  // namespace spotplan
