// The channel's model as one solve of a diagnosis sees it: each family of rules kept,
// lifted, elastic (its rows may be broken, at a price) or scaled with the budget. The soft
// goals are left out: every plan meets their rows, so they cannot keep a plan from existing.
#pragma once

#include <optional>
#include <vector>

#include "lp/linear_model.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/changed_rules.h"
#include "placement/diagnosis/families.h"

namespace spotplan::diagnosis {

enum class Treatment {
  keep,     // as the brief and the plan state them
  lift,     // dropped
  elastic,  // may be broken: a slack column per row (one per family where it shares one)
  scaled,   // the right-hand side times the budget factor: a budget-derived row at another budget
};

struct SolveSetup {
  std::vector<Treatment> treatment;  // per family
  std::vector<double> slack_cost;    // per family: the objective's price of one unit of its slack
  lp::LinearExpr objective;          // added to the slack costs; over the channel's variables
  // The budget factor column of the scaled rows: its bounds and its price in the objective.
  double factor_lower = 1.0;
  double factor_upper = 1.0;
  double factor_cost = 0.0;
  double factor_start = 1.0;  // the budget factor of a start plan
  // Rows left out one by one (per row of the channel's model; empty for none), and the
  // three-day cap of the cap's kept rows when it differs from the brief's.
  std::vector<unsigned char> dropped_rows;
  std::optional<double> three_day_cap;
};

// A setup that keeps the rules as `change` leaves them: its families lifted, its dropped
// preselections' rows left out, its three-day cap in the cap's rows. It scales no budget.
SolveSetup setup_for(const ChannelModel& cm, const ChannelFamilies& cf, const RuleChange& change);

// Where a model with scaled rows holds its budget factor: right after the channel's variables.
std::size_t budget_factor_column(const ChannelModel& cm);

// Every family kept, at no cost.
SolveSetup keep_all(std::size_t family_cnt);

struct DiagnosisModel {
  lp::LinearModel model;
  // The plan given as the search's start: its values, each slack at what the plan needs of
  // it and the budget factor at the setup's factor_start. Empty without a plan, or when
  // the plan breaks a row that the setup keeps.
  std::vector<double> start;
};

// The channel's variables come first, with their indexes; slack columns and the budget
// factor follow. `plan`, when given, holds a value for each of the channel's variables.
DiagnosisModel diagnosis_model(const ChannelModel& cm, const ChannelFamilies& cf, const SolveSetup& setup,
                               bool integral, const std::vector<double>& plan = {});

// How far each row of the channel's model is from being met by the plan in `values` (the
// channel's variables first; integer ones taken at their nearest whole number): 0 for a
// met row.
std::vector<double> row_violations(const ChannelModel& cm, const std::vector<double>& values);

// Whether a violation of a row is more than rounding: the tolerance of the plan check.
bool is_broken(const lp::Constraint& row, double violation);

}  // namespace spotplan::diagnosis
