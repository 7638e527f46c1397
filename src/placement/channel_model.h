// One channel's integer programme: placement variables, hard rules, soft goals and
// objective, built from the campaign records and ready for the solver.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "lp/linear_model.h"
#include "placement/channel_rules.h"
#include "placement/row_rules.h"

namespace spotplan {

struct ChannelModel {
  // What the rows state, and what every plan of the channel is checked against.
  ChannelRules rules;
  lp::LinearModel model;
  int show_cnt = 0;
  int day_cnt = 0;
  int spot_cnt = 0;
  lp::LinearExpr selling_value;            // selling value of the plan
  lp::LinearExpr buying_budget_objective;  // buying cost of the plan
  lp::LinearExpr daily_consistency_abs_diff_sum;
  lp::VarId pt_grps_diff = -1;
  lp::VarId max_grps_per_show = -1;
  std::map<int, lp::VarId> daily_consistency;           // day -> "dc_{j}"
  std::map<int, lp::VarId> daily_consistency_abs_diff;  // day j -> "dc_abs_diff_{j}" (days j, j + 1)
  std::set<int> forbidden_days;
  // One entry per row of the model: the rule that the row states.
  std::vector<RowRule> row_rules;

  // The placement variables come first, show by show, day by day, spot by spot.
  std::size_t placement(int i, int j, int k) const { return rules.placement(i, j, k); }
  lp::VarId x(int i, int j, int k) const { return static_cast<lp::VarId>(placement(i, j, k)); }
};

// Builds the whole model without solving it, writing the log lines of the build
// ("Solving TV ...", preselected spots, forbidden days). Ends the run through log_error
// on a campaign day outside the brief's weeks or on a campaign that cannot be planned.
ChannelModel build_channel_model(const std::string& tv, const BriefInfo& brief,
                                 const std::vector<ShowInfo>& shows_info);

// "{tv}-model" with every blank turned into an underscore.
std::string model_name(const std::string& tv);

}  // namespace spotplan
