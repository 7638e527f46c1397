// How much work the start plan's searches may do: a measure of work, and how far a plan
// lies above the best that any plan can reach.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace spotplan::start {

// A plan this close above the relaxation's bound, relative to it, ends every further
// fill and search: no plan at all is cheaper by more than that, so further work could win
// at most half a per cent. CBC, offered such a plan, stops at its gap of 5 % at once, and
// the plan is the channel's. (On channels that CBC would solve in a fraction of a second,
// the searches' last half per cent took most of the run.)
inline constexpr double close_enough_gap = 0.005;

// When the start plan must be done: the channel's time counts from the start of its
// preparation, and on a slow or loaded machine the searches would outlast it. None by
// default, as in the tests, which pin the work alone.
class Deadline {
 public:
  using Clock = std::chrono::steady_clock;
  Deadline() = default;
  explicit Deadline(Clock::time_point at) : at_(at) {}
  bool passed() const { return at_ && Clock::now() >= *at_; }
  // Infinite without a deadline, 0 once it has passed.
  double seconds_left() const {
    if (!at_) return std::numeric_limits<double>::infinity();
    return std::max(0.0, std::chrono::duration<double>(*at_ - Clock::now()).count());
  }

 private:
  std::optional<Clock::time_point> at_;
};

// Placements that a search may still weigh: a measure of work that, unlike a clock, gives
// every run on the same channel the same plan; the deadline only ends a search that a
// slow machine keeps from its work in time.
class Effort {
 public:
  explicit Effort(long placements, Deadline deadline = {}) : left_(placements), deadline_(deadline) {}
  bool spent() const { return left_ <= 0 || deadline_.passed(); }
  void take(std::size_t placements) { left_ -= static_cast<long>(placements); }

 private:
  long left_;
  Deadline deadline_;
};

// The relaxation's bound, when one was found: no plan's objective lies below it.
class Bound {
 public:
  Bound() = default;
  explicit Bound(double value) : value_(value) {}

  // How far the objective lies above the bound, relative to it; infinite without one.
  double gap(double objective) const {
    if (!value_) return std::numeric_limits<double>::infinity();
    return (objective - *value_) / std::max(std::fabs(*value_), 1e-9);
  }
  bool close_enough(double objective) const { return gap(objective) <= close_enough_gap; }

 private:
  std::optional<double> value_;
};

}  // namespace spotplan::start
