// Planning one channel: its integer programme, solved by CBC, turned into labels.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"

namespace spotplan {

struct SolveResult {
  LabelMatrix label_mat;
  std::string status_name;  // "Optimal", "Integer Feasible", "Infeasible", ...
};

// Builds and solves the channel's model, writes its log lines and console status line.
SolveResult solve(const std::string& tv, const BriefInfo& brief, const std::vector<ShowInfo>& shows_info);

// "Optimal" and "Integer Feasible": a plan that meets every rule.
bool is_success_status(const std::string& status_name);

}  // namespace spotplan
