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
  double grps = 0.0;
  double selling_value = 0.0;
  double brief_share = 0.0;  // the week's share of the budget in the brief
  double budget = 0.0;       // brief_share × client budget
  double cap = 0.0;          // the most that the week may sell for
};

struct PlanFigures {
  std::string tv;
  std::string status_name;
  // A success whose labels were written; a channel without a plan has no figures below.
  bool has_plan = false;

  // The brief's figures that the plan is measured against.
  double client_budget = 0.0;
  double pt_share_target = 0.0;
  double target_aff = 0.0;
  std::optional<double> target_grp;

  std::vector<int> spot_airings;  // in the order of the brief's spots
  int airings = 0;
  double grps = 0.0;
  double pt_grps = 0.0;
  double trps = 0.0;
  double pt_trps = 0.0;
  double buying_cost = 0.0;
  double selling_value = 0.0;
  std::vector<WeekFigures> weeks;  // the brief's weeks, in its order
  std::vector<int> day_airings;    // one per campaign day

  // A channel without a plan: why, one line for each rule that must change.
  std::vector<std::string> why_no_plan;
};

// The figures of a channel whose labels were written. `label_mat` holds one row per show
// of `shows`; a label that names no spot of the brief counts as no airing.
PlanFigures plan_figures(const std::string& tv, const std::string& status_name, const BriefInfo& brief,
                         const std::vector<ShowInfo>& shows, const LabelMatrix& label_mat);
// A channel listed with its status alone: it failed, or nothing of it was written.
PlanFigures figures_without_plan(const std::string& tv, const std::string& status_name);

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
// The brief's targets that the plan misses, of "budget", "GRP" and "affinity".
std::vector<std::string> missed_targets(const PlanFigures& f);

}  // namespace spotplan
