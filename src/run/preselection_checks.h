// Preselected airings that no plan can keep, named with their cells before anything is
// solved: a channel with one of them fails, and its cell is quicker found here than in
// the diagnosis after the search.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// Why the spot preselected in show `show` on campaign day `day` cannot air there, rule by
// rule ("2026-04-04 is a Saturday and the show airs on 1,2,3,4,5"); empty when it can.
struct PreselectionBreach {
  int show = 0;  // index into the channel's shows
  int day = 0;
  int spot = 0;
  std::vector<std::string> reasons;
};

// The channel's preselections that a rule of the brief or the plan sheet rules out: a day
// cell marked with color_to_avoid, a weekday on which the show does not air, a day outside
// the spot's flight, in the channel's pause or in a week without GRP budget, and the
// preselections of one show beyond the three-day cap. In sheet order.
std::vector<PreselectionBreach> impossible_preselections(const std::string& tv, const BriefInfo& brief,
                                                         const std::vector<ShowInfo>& shows);

// One warning per such preselection, naming its cell of `ws` (the channel's plan sheet,
// whose day j stands in column col_plan_start + j):
// `plan.xlsx sheet "Nova" cell M7: preselected spot A of tv novaone on 2026-04-04 cannot air there: ...`.
void warn_of_impossible_preselections(const workbook::Sheet& ws, int col_plan_start, const std::string& tv,
                                      const BriefInfo& brief, const std::vector<ShowInfo>& shows);

}  // namespace spotplan
