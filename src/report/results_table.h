// The results table of a run: one line per channel with what its plan bought, in
// aligned columns, for the console and the log file.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "report/plan_figures.h"

namespace spotplan {

// A header line, one line per channel in the given order and a total line when more than
// one channel has a plan; "No channel was planned." when there is none.
std::vector<std::string> results_table(const std::vector<PlanFigures>& channels);

// "Plan:    /path/plan_out.xlsx": one line per file, with its label.
std::vector<std::string> written_files(const std::vector<std::pair<std::string, std::filesystem::path>>& files);

}  // namespace spotplan
