// Preselected airings that no plan can keep where they stand, each with every rule of the
// brief or the plan sheet that rules it out, and the words that name those rules: the
// warning before solving and the diagnosis after it say the same thing the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_rules.h"

namespace spotplan {

// A rule that a preselected airing breaks by itself (or, for the three-day cap, with the
// other preselections of its show).
enum class Conflict {
  avoided_cell,         // its day cell has the avoided fill
  weekday,              // the show does not air on that weekday
  flight,               // the day lies outside the spot's flight
  pause,                // the day lies in the channel's pause
  week_without_budget,  // the day lies in a brief week of budget 0
  three_day_cap,        // the show has more preselections in three days than the cap
};

struct Breach {
  Conflict rule = Conflict::avoided_cell;
  std::int64_t week = 0;  // week_without_budget: the brief's week
  int first_day = 0;      // three_day_cap: the first of the three days
  std::size_t count = 0;  // three_day_cap: the show's preselections in them
};

struct ImpossiblePreselection {
  Placement airing;
  std::vector<Breach> breaches;  // in the order of Conflict
};

// The preselections of `rules` that a rule rules out, in sheet order. Of a show's
// preselections in three days beyond the cap, all after the first `three_day_cap` break
// it, each with the first such three days.
std::vector<ImpossiblePreselection> preselections_that_cannot_air(const ChannelRules& rules,
                                                                  const std::vector<ShowInfo>& shows);

// The rule a breach names, as the planner reads it: "2026-04-04 is a Saturday and the show
// airs on 1,2,3,4,5", "spot A airs from 2026-04-06 to 2026-04-19".
std::string breach_reason(const ChannelRules& rules, const BriefInfo& brief, const std::string& tv,
                          const ShowInfo& show, const Placement& airing, const Breach& breach);

// "Monday" for 1 to "Sunday" for 7.
std::string weekday_name(int weekday);

}  // namespace spotplan
