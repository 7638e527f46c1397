// The relaxation drops integrality only: its bound lies at or below every whole plan, and
// it reports no bound when the rows leave no room even for fractions.
#include "lp/relaxation.h"

#include <gtest/gtest.h>

#include <functional>

namespace spotplan::lp {
namespace {

struct RelaxationCase {
  const char* name;
  std::function<LinearModel()> model;
  bool optimal;
  double objective;
};

LinearExpr sum(std::initializer_list<std::pair<VarId, double>> terms) {
  LinearExpr e;
  for (const auto& [var, coef] : terms) e.add(var, coef);
  return e;
}

TEST(Relaxation, BoundBelowEveryWholePlan) {
  const std::vector<RelaxationCase> cases = {
      {"fractions fill a row that whole values overshoot",
       [] {
         // Whole plans cost 2; the relaxation buys one and a half.
         LinearModel m;
         const VarId x = add_binary(m, "x");
         const VarId y = add_binary(m, "y");
         add_constraint(m, sum({{x, 1.0}, {y, 1.0}}), Sense::greater_equal, 1.5);
         set_objective(m, "Objective", sum({{x, 1.0}, {y, 1.0}}));
         return m;
       },
       true, 1.5},
      {"a continuous deviation follows the binaries",
       [] {
         // d >= |x - 0.5 y| with x + y >= 1: x = 1/3, y = 2/3 leaves no deviation.
         LinearModel m;
         const VarId x = add_binary(m, "x");
         const VarId y = add_binary(m, "y");
         const VarId d = add_continuous(m, "d");
         add_constraint(m, sum({{x, 1.0}, {y, 1.0}}), Sense::greater_equal, 1.0);
         add_constraint(m, sum({{x, 1.0}, {y, -0.5}, {d, -1.0}}), Sense::less_equal, 0.0);
         add_constraint(m, sum({{x, -1.0}, {y, 0.5}, {d, -1.0}}), Sense::less_equal, 0.0);
         set_objective(m, "Objective", sum({{x, 3.0}, {y, 3.0}, {d, 1000.0}}));
         return m;
       },
       true, 3.0},
      {"rows that even fractions cannot meet",
       [] {
         LinearModel m;
         const VarId x = add_binary(m, "x");
         add_constraint(m, sum({{x, 1.0}}), Sense::greater_equal, 2.0);
         set_objective(m, "Objective", sum({{x, 1.0}}));
         return m;
       },
       false, 0.0},
      {"no variables", [] { return LinearModel{}; }, false, 0.0},
  };
  for (const RelaxationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LinearModel model = c.model();
    const RelaxationOutcome outcome = solve_relaxation(model, 3600.0);  // a clock out of the way
    EXPECT_EQ(outcome.optimal, c.optimal);
    if (!c.optimal) {
      EXPECT_TRUE(outcome.values.empty());
      continue;
    }
    EXPECT_NEAR(outcome.objective, c.objective, 1e-7);
    ASSERT_EQ(outcome.values.size(), model.variables.size());
    EXPECT_NEAR(evaluate(model.objective, outcome.values), c.objective, 1e-7);
  }
}

}  // namespace
}  // namespace spotplan::lp
