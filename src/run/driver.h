#pragma once

#include <optional>

#include "placement/channel_limits.h"

namespace spotplan {

enum class RunMode {
  plan,   // the whole run, from config.json to plan_out.xlsx
  check,  // everything up to the solving: every input read and checked, nothing solved or written but the log
};

// One planning run in the current folder, each channel within `limits`, at most `jobs`
// channels at once (by default as many as the cores and the memory allow). Returns the exit
// status: 0, or in check mode 1 when a warning was logged. Ends by RunAborted (exit status
// 1) when a failure stops the run.
int run_driver(RunMode mode, const ChannelLimits& limits, std::optional<int> jobs = std::nullopt);

}  // namespace spotplan
