// The messages between a solver process and the run, as bytes on a pipe. Each message is
// described once, by the list of its fields (solver_wire.cpp); writing and reading both
// go by that list, so that a field is carried both ways or not at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lp/solver_types.h"

namespace spotplan::lp::wire {

// How far the search has come: sent any number of times before the outcome.
struct ProgressMessage {
  double seconds = 0.0;
  std::optional<double> best_objective;
  std::optional<double> gap;
  bool operator==(const ProgressMessage&) const = default;
};

// A better plan than any sent before, from a short-lived copy of the solver's process.
struct PlanMessage {
  double objective = 0.0;
  double bound = 0.0;
  std::vector<double> values;
  bool operator==(const PlanMessage&) const = default;
};

using Message = std::variant<ProgressMessage, SolverOutcome, PlanMessage>;

// The bytes of one message, its kind first.
std::string encode(const Message& message);

// The first message of `bytes`. `used` is its length when whole; a message of which only a
// part has come so far is `incomplete`; bytes that no solver process sends (an unknown
// kind, a count that no model has) are `broken`.
struct Decoded {
  enum class Result { whole, incomplete, broken };
  Result result = Result::incomplete;
  std::size_t used = 0;
  Message message;
};
Decoded decode(std::string_view bytes);

}  // namespace spotplan::lp::wire
