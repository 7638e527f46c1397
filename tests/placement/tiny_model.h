// The smallest model with a choice: x + y >= 1, both 0/1, at the cost 2 x + 3 y.
#pragma once

#include "lp/linear_model.h"

namespace spotplan::testing {

inline lp::LinearModel tiny_model() {
  lp::LinearModel model;
  const lp::VarId x = lp::add_binary(model, "x");
  const lp::VarId y = lp::add_binary(model, "y");
  lp::LinearExpr both;
  both.add(x, 1.0);
  both.add(y, 1.0);
  lp::add_constraint(model, both, lp::Sense::greater_equal, 1.0);
  lp::LinearExpr cost;
  cost.add(x, 2.0);
  cost.add(y, 3.0);
  lp::set_objective(model, "cost", cost);
  return model;
}

}  // namespace spotplan::testing
