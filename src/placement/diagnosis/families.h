// The rule families of a channel's model that a diagnosis may ask the planner to change:
// the budget window's two sides, the caps per spot, each ISO week's cap, the targets, the
// three-day cap, the preselections, the pause and the flight dates. Each row of the model
// belongs to one family or to the fixed rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"
#include "placement/row_rules.h"

namespace spotplan::diagnosis {

struct Family {
  Rule rule = Rule::budget_floor;
  std::int64_t week = -1;  // the brief's ISO week number, for a week's cap
  friend bool operator==(const Family&, const Family&) = default;
};

struct ChannelFamilies {
  // The families that have rows in the model, in the order in which a diagnosis tries to
  // keep them: the client's budget first, the planner's rules of thumb last.
  std::vector<Family> families;
  std::vector<int> of_rows;                    // per row of the model: its family, or -1 for a fixed rule
  std::vector<std::vector<std::size_t>> rows;  // per family: its rows
};

ChannelFamilies channel_families(const ChannelModel& cm);

// What one unit of a family's slack means for this channel: euros against the client
// budget, airings against the number of airings that the budget buys, GRP and TRP against
// the GRPs that those bring. A family's slack divided by its unit is comparable with any
// other's.
struct Units {
  double money = 1.0;
  double airings = 1.0;
  double grps = 1.0;
};

Units channel_units(const ChannelModel& cm, const TVInfo& tv_info, const std::vector<ShowInfo>& shows);
double unit_of(const Family& family, const Units& units);

// How much a plan's breaking of one family weighs against another's, per unit: the later
// a family comes in the keeping order, the cheaper its slack.
double slack_price(const Family& family);

// The family's rows are broken together by one amount (the three-day cap's rows: by how
// much the cap must rise) rather than each by its own.
bool shares_one_slack(const Family& family);

std::string family_name(const Family& family);

}  // namespace spotplan::diagnosis
