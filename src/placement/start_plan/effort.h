// How much work a search of the start plan may still do.
#pragma once

#include <cstddef>

namespace spotplan::start {

// Placements that a search may still weigh: a measure of work that, unlike a clock, gives
// every run on the same channel the same plan.
class Effort {
 public:
  explicit Effort(long placements) : left_(placements) {}
  bool spent() const { return left_ <= 0; }
  void take(std::size_t placements) { left_ -= static_cast<long>(placements); }
  long left() const { return left_; }

 private:
  long left_;
};

}  // namespace spotplan::start
