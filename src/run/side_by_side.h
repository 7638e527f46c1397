// Channels planned side by side, each in a process of its own (run/channel_process.h), their
// results taken in the channels' order: the run reads as if they had been planned one after
// another. While they run, the progress line shows the whole run.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run/channel_wire.h"

namespace spotplan {

struct ChannelJob {
  std::string tv;  // as the progress line shows it
  std::function<ChannelResult()> plan;
};

// What became of a channel's process: its result, or why there is none.
struct ChannelEnd {
  std::optional<ChannelResult> result;
  std::string why_none;
};

// Plans the jobs, at most `at_once` at a time, started in order, and hands each one's end to
// `take` in order, as soon as it and every job before it have ended. `most_seconds` is the
// longest that one channel's planning takes after its preparation has begun, for the
// progress line's bound of what is left. When `take` throws, the processes still running are
// ended.
void plan_side_by_side(const std::vector<ChannelJob>& jobs, int at_once, double most_seconds,
                       const std::function<void(std::size_t job, ChannelEnd end)>& take);

// At most how long the channels still to plan take: each running one its `most_seconds` less
// what it has spent since its preparation began (`spent`, none while its model is built),
// each waiting one its whole `most_seconds`, spread over `at_once` processes.
double most_seconds_left(const std::vector<std::optional<double>>& spent, std::size_t waiting, int at_once,
                         double most_seconds);

}  // namespace spotplan
