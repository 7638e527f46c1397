#include "lp/linear_model.h"

#include <gtest/gtest.h>

#include "lp/lp_writer.h"

namespace spotplan::lp {
namespace {

TEST(LinearModel, VariablesKeepNamesKindsAndBounds) {
  LinearModel model;
  const VarId x = add_binary(model, "x_0_0_0");
  const VarId n = add_integer(model, "dc_0", 0.0, 12.0);
  const VarId d = add_continuous(model, "pt_grps_diff");
  ASSERT_EQ(model.variables.size(), 3u);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(model.variables[0].kind, VarKind::binary);
  EXPECT_EQ(model.variables[0].upper, 1.0);
  EXPECT_EQ(model.variables[1].kind, VarKind::integer);
  EXPECT_EQ(model.variables[1].upper, 12.0);
  EXPECT_EQ(model.variables[2].kind, VarKind::continuous);
  EXPECT_EQ(model.variables[2].lower, 0.0);
  EXPECT_EQ(model.variables[2].upper, infinity);
}

TEST(LinearModel, MergedTermsSumRepeatsSortAndDropZeros) {
  const std::vector<Term> merged = merged_terms({{3, 1.0}, {1, 2.0}, {3, 0.5}, {2, 1.0}, {2, -1.0}});
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].var, 1);
  EXPECT_EQ(merged[0].coef, 2.0);
  EXPECT_EQ(merged[1].var, 3);
  EXPECT_EQ(merged[1].coef, 1.5);
}

TEST(LinearModel, ConstraintBetweenExpressionsMovesVariablesLeftAndConstantsRight) {
  LinearModel model;
  const VarId a = add_binary(model, "a");
  const VarId b = add_binary(model, "b");
  LinearExpr lhs;
  lhs.add(a, 2.0);
  lhs.constant = 1.0;
  LinearExpr rhs;
  rhs.add(b, 3.0);
  rhs.add(a, 1.0);
  rhs.constant = 4.0;
  add_constraint(model, lhs, Sense::greater_equal, rhs);  // 2a + 1 >= 3b + a + 4
  ASSERT_EQ(model.constraints.size(), 1u);
  const Constraint& row = model.constraints[0];
  EXPECT_EQ(row.sense, Sense::greater_equal);
  EXPECT_EQ(row.rhs, 3.0);
  ASSERT_EQ(row.terms.size(), 2u);
  EXPECT_EQ(row.terms[0].var, a);
  EXPECT_EQ(row.terms[0].coef, 1.0);
  EXPECT_EQ(row.terms[1].var, b);
  EXPECT_EQ(row.terms[1].coef, -3.0);
}

TEST(LinearModel, ConstraintsKeepTheirOrder) {
  LinearModel model;
  const VarId a = add_binary(model, "a");
  add_constraint(model, a, Sense::equal, 0.0);
  add_constraint(model, a, Sense::less_equal, 1.0);
  add_constraint(model, a, Sense::equal, 0.0);
  ASSERT_EQ(model.constraints.size(), 3u);
  EXPECT_EQ(model.constraints[0].sense, Sense::equal);
  EXPECT_EQ(model.constraints[1].sense, Sense::less_equal);
  EXPECT_EQ(model.constraints[2].sense, Sense::equal);
}

TEST(LinearModel, EvaluateAddsTheConstant) {
  LinearExpr expr(5.0);
  expr.add(0, 2.0);
  expr.add(1, -1.0);
  EXPECT_EQ(evaluate(expr, {3.0, 4.0}), 7.0);
  EXPECT_EQ(evaluate(LinearExpr(0.0), {}), 0.0);
}

TEST(LpWriter, WritesNamesSensesBoundsAndSections) {
  LinearModel model;
  model.name = "tva-model";
  const VarId x = add_binary(model, "x_0_0_0");
  const VarId n = add_integer(model, "dc_0", 0.0, 4.0);
  const VarId m = add_integer(model, "dc_abs_diff_0", 0.0);
  const VarId d = add_continuous(model, "pt_grps_diff");
  LinearExpr row;
  row.add(x, 1.0);
  row.add(n, -1.0);
  add_constraint(model, row, Sense::equal, 0.0);
  add_constraint(model, x, Sense::greater_equal, 1.0);
  add_constraint(model, m, Sense::less_equal, 2.5);
  LinearExpr objective;
  objective.add(x, 40.0);
  objective.add(d, 1000.0);
  set_objective(model, "Objective", objective);

  const std::string text = lp_text(model);
  EXPECT_NE(text.find("Minimize\n Objective: 40 x_0_0_0 + 1000 pt_grps_diff\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" c1: 1 x_0_0_0 - 1 dc_0 = 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" c2: 1 x_0_0_0 >= 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" c3: 1 dc_abs_diff_0 <= 2.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 0 <= dc_0 <= 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Generals\n dc_0\n dc_abs_diff_0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Binaries\n x_0_0_0\n"), std::string::npos) << text;
  EXPECT_LT(text.find("Bounds"), text.find("Generals"));
  EXPECT_EQ(text.substr(text.size() - 4), "End\n");
}

TEST(LpWriter, KeepsTheModelNameOnItsCommentLine) {
  LinearModel model;
  model.name = "tv\nx-model";
  add_binary(model, "x_0_0_0");
  EXPECT_EQ(lp_text(model).rfind("\\Problem name: tv_x-model\n\nMinimize\n", 0), 0u) << lp_text(model);
}

}  // namespace
}  // namespace spotplan::lp
