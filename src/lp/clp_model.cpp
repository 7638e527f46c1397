#include "lp/clp_model.h"

#include <cmath>
#include <vector>

namespace spotplan::lp {
namespace {

// Column-ordered copy of the rows, filled in one pass after counting.
struct ColumnArrays {
  std::vector<CoinBigIndex> starts;
  std::vector<int> rows;
  std::vector<double> elements;
  std::vector<double> col_lower, col_upper, objective, row_lower, row_upper;
};

ColumnArrays column_arrays(const LinearModel& model, double infinity_value) {
  const std::size_t col_cnt = model.variables.size();
  const std::size_t row_cnt = model.constraints.size();
  ColumnArrays a;
  a.starts.assign(col_cnt + 1, 0);
  for (const Constraint& row : model.constraints) {
    for (const Term& term : row.terms) ++a.starts[static_cast<std::size_t>(term.var) + 1];
  }
  for (std::size_t c = 0; c < col_cnt; ++c) a.starts[c + 1] += a.starts[c];
  a.rows.resize(static_cast<std::size_t>(a.starts[col_cnt]));
  a.elements.resize(a.rows.size());
  std::vector<CoinBigIndex> next(a.starts.begin(), a.starts.end() - 1);
  a.row_lower.resize(row_cnt);
  a.row_upper.resize(row_cnt);
  for (std::size_t r = 0; r < row_cnt; ++r) {
    const Constraint& row = model.constraints[r];
    for (const Term& term : row.terms) {
      const auto slot = static_cast<std::size_t>(next[static_cast<std::size_t>(term.var)]++);
      a.rows[slot] = static_cast<int>(r);
      a.elements[slot] = term.coef;
    }
    a.row_lower[r] = row.sense == Sense::less_equal ? -infinity_value : row.rhs;
    a.row_upper[r] = row.sense == Sense::greater_equal ? infinity_value : row.rhs;
  }
  a.col_lower.resize(col_cnt);
  a.col_upper.resize(col_cnt);
  for (std::size_t c = 0; c < col_cnt; ++c) {
    const Variable& var = model.variables[c];
    a.col_lower[c] = std::isinf(var.lower) ? -infinity_value : var.lower;
    a.col_upper[c] = std::isinf(var.upper) ? infinity_value : var.upper;
  }
  a.objective.assign(col_cnt, 0.0);
  for (const Term& term : model.objective.terms) a.objective[static_cast<std::size_t>(term.var)] += term.coef;
  return a;
}

}  // namespace

void load_model(OsiClpSolverInterface& solver, const LinearModel& model) {
  const ColumnArrays a = column_arrays(model, solver.getInfinity());
  solver.loadProblem(static_cast<int>(model.variables.size()), static_cast<int>(model.constraints.size()),
                     a.starts.data(), a.rows.data(), a.elements.data(), a.col_lower.data(), a.col_upper.data(),
                     a.objective.data(), a.row_lower.data(), a.row_upper.data());
  solver.setObjSense(1.0);
}

}  // namespace spotplan::lp
