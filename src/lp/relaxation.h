// The model with its integrality dropped, solved by CBC's simplex: a bound that no plan
// can beat, and a guide towards plans close to it.
#pragma once

#include <vector>

#include "lp/linear_model.h"

namespace spotplan::lp {

struct RelaxationOutcome {
  bool optimal = false;  // false: infeasible, unbounded, or the call failed
  double objective = 0.0;
  std::vector<double> values;  // one per variable when optimal
};

// A relaxation that takes longer than `seconds` in all is given up, as one without a bound.
RelaxationOutcome solve_relaxation(const LinearModel& model, double seconds);

}  // namespace spotplan::lp
