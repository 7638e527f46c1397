// Generated channels of realistic size for the solver benchmarks: a campaign of a week to
// a month with one to eight spots, one channel with its shows, rules and targets, drawn
// from a fixed seed.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"

namespace spotplan::bench {

// The kind of channel to draw; the seed varies everything else.
struct ChannelShape {
  std::string name;
  int show_cnt = 20;
  int spot_cnt = 2;
  bool tight_budget = false;  // budget near what the shows can carry, uneven week shares
  bool grp_target = false;
  bool affinity_binding = false;  // target affinity above the shows' average
  bool preselections = false;
  bool avoided_fills = false;  // forbidden dates marked in the plan
  bool pause = false;
  bool zero_share_week = false;
  int max_same_show_in_3_days = 2;
  unsigned seed_cnt = 4;         // the benchmark draws seeds 1 to seed_cnt
  int day_cnt = 31;              // the campaign: a whole month, or fewer days within one
  bool unreachable_grp = false;  // a GRP target that no plan within the budget meets
};

struct GeneratedChannel {
  std::string name;  // shape and seed
  ChannelShape shape;
  unsigned seed = 0;
  std::string tv;  // the channel key
  BriefInfo brief;
  std::vector<ShowInfo> shows;
};

GeneratedChannel generate_channel(const ChannelShape& shape, unsigned seed);

// The benchmark's fixed set: every shape with its seeds. Odd seeds form the tuning half,
// even seeds the held-out half. The shapes of two to four spots (which the diagnosis's
// channels are planted into) and those of five to eight, which came with the start plan's
// hand-over that survives CBC's preprocessing at every size.
std::vector<ChannelShape> benchmark_shapes();
std::vector<ChannelShape> many_spot_shapes();
inline bool is_tuning_seed(unsigned seed) { return seed % 2 == 1; }
std::vector<GeneratedChannel> benchmark_channels();  // of both lists

// The largest channels of the sweep's sizes, for the diagnosis: 200 and 400 shows, six to
// eight spots, a month.
std::vector<ChannelShape> large_shapes();

// Every size planners use, one channel each: 10, 50, 200 and 400 shows, 1 to 8 spots,
// a week and a month; and a few channels that have no plan at all.
std::vector<ChannelShape> sweep_shapes();
std::vector<GeneratedChannel> channels_of(const std::vector<ChannelShape>& shapes);

}  // namespace spotplan::bench
