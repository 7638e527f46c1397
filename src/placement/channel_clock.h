// A channel's time limit, counted from the start of its preparation: building its model,
// the relaxation and the start plan spend the same seconds as the calls of CBC after them.
#pragma once

#include <algorithm>
#include <chrono>

#include "placement/channel_limits.h"
#include "placement/start_plan/effort.h"

namespace spotplan {

class ChannelClock {
 public:
  using Clock = std::chrono::steady_clock;
  explicit ChannelClock(const ChannelLimits& limits, Clock::time_point start = Clock::now())
      : seconds_(limits.search.seconds), shortest_(limits.shortest_search), start_(start) {}

  // What a call of CBC may spend now: what is left, but at least the shortest search.
  double left() const { return std::max(shortest_, seconds_ - used()); }
  bool has_time_for_a_search() const { return left() > shortest_; }
  // The preparation ends when only the shortest search is left of the channel's time.
  start::Deadline preparation_deadline() const {
    return start::Deadline(start_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(0.0, seconds_ - shortest_))));
  }

 private:
  double used() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  double seconds_;
  double shortest_;
  Clock::time_point start_;
};

}  // namespace spotplan
