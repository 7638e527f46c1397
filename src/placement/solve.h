// Planning one channel: its integer programme, solved by CBC, turned into labels.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/solver_status.h"

namespace spotplan {

struct SolveResult {
  LabelMatrix label_mat;
  std::string status_name;  // "Optimal", "Integer Feasible", "Infeasible", ...
  // For a channel without a plan: why, one line for each rule that must change, as its
  // warnings tell it after the channel's name.
  std::vector<std::string> why_no_plan;
};

// Builds and solves the channel's model, writes its log lines and console status line.
SolveResult solve(const std::string& tv, const BriefInfo& brief, const std::vector<ShowInfo>& shows_info);

}  // namespace spotplan
