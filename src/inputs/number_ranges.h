// The sizes that the numbers of a campaign never reach. A number beyond them is a typing or
// export mistake (1e308, a negative price), and let through it would overflow the model's sums
// or make the solver fail; the readers refuse it, naming its cell. Zero is always allowed: a
// channel without buying conditions is planned at prices 0.
#pragma once

#include <string>

namespace spotplan {

struct NumberRange {
  double least;
  double most;
  bool contains(double value) const { return value >= least && value <= most; }
  // "a number from 0 to 1000", for messages.
  std::string phrase() const;
};

// Amounts in euros and GRP totals: client budgets, prices per GRP, the GRP target, the weekly
// GRP budgets.
inline constexpr NumberRange amount_range{0, 1e9};
// Factors and ratios: spot shares, seasonal coefficients, the price factors k2 and k3, the
// length rule, the affinity target, and the GRPs and target points of one airing.
inline constexpr NumberRange factor_range{0, 1000};
// A spot's length in seconds.
inline constexpr NumberRange duration_range{0, 3600};

}  // namespace spotplan
