// The channel's model as one solve of a diagnosis sees it: each family of rules kept,
// lifted, elastic (its rows may be broken, at a price) or scaled with the budget. The soft
// goals are left out: every plan meets their rows, so they cannot keep a plan from existing.
#pragma once

#include <vector>

#include "placement/channel_model.h"
#include "placement/diagnosis/families.h"
#include "lp/linear_model.h"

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
};

// Where a model with scaled rows holds its budget factor: right after the channel's variables.
std::size_t budget_factor_column(const ChannelModel& cm);

// Every family kept, at no cost.
SolveSetup keep_all(std::size_t family_cnt);

// The channel's variables come first, with their indexes; slack columns and the budget
// factor follow.
lp::LinearModel diagnosis_model(const ChannelModel& cm, const ChannelFamilies& cf, const SolveSetup& setup,
                                bool integral);

// How far each row of the channel's model is from being met by the plan in `values` (the
// channel's variables first; integer ones taken at their nearest whole number): 0 for a
// met row.
std::vector<double> row_violations(const ChannelModel& cm, const std::vector<double>& values);

// Whether a violation of a row is more than rounding: the tolerance of the plan check.
bool is_broken(const lp::Constraint& row, double violation);

}  // namespace spotplan::diagnosis
