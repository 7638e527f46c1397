// Preselected airings that no plan can keep, named with their cells before anything is
// solved: a channel with one of them fails, and its cell is quicker found here than in
// the diagnosis after the search.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// One warning per preselection that a rule rules out (preselections_that_cannot_air),
// naming its cell of `ws` (the channel's plan sheet, whose day j stands in column
// col_plan_start + j) and every rule it breaks:
// `plan.xlsx sheet "Nova" cell M7: preselected spot A of tv novaone on 2026-04-04 cannot air there: ...`.
void warn_of_impossible_preselections(const workbook::Sheet& ws, int col_plan_start, const std::string& tv,
                                      const BriefInfo& brief, const std::vector<ShowInfo>& shows);

}  // namespace spotplan
