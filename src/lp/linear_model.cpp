#include "lp/linear_model.h"

#include <algorithm>
#include <utility>

namespace spotplan::lp {
namespace {

VarId add_variable(LinearModel& model, std::string name, VarKind kind, double lower, double upper) {
  model.variables.push_back({std::move(name), kind, lower, upper});
  return static_cast<VarId>(model.variables.size() - 1);
}

bool strictly_increasing(const std::vector<Term>& terms) {
  for (std::size_t n = 1; n < terms.size(); ++n) {
    if (terms[n - 1].var >= terms[n].var) return false;
  }
  return true;
}

}  // namespace

void LinearExpr::add(const LinearExpr& other, double factor) {
  terms.reserve(terms.size() + other.terms.size());
  for (const Term& term : other.terms) terms.push_back({term.var, term.coef * factor});
  constant += other.constant * factor;
}

VarId add_binary(LinearModel& model, std::string name) {
  return add_variable(model, std::move(name), VarKind::binary, 0.0, 1.0);
}

VarId add_integer(LinearModel& model, std::string name, double lower, double upper) {
  return add_variable(model, std::move(name), VarKind::integer, lower, upper);
}

VarId add_continuous(LinearModel& model, std::string name, double lower, double upper) {
  return add_variable(model, std::move(name), VarKind::continuous, lower, upper);
}

std::vector<Term> merged_terms(std::vector<Term> terms) {
  // Most rows are built in variable order already; only mixed sums need sorting.
  if (!strictly_increasing(terms)) {
    std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) { return a.var < b.var; });
    std::size_t out = 0;
    for (std::size_t n = 0; n < terms.size(); ++n) {
      if (out > 0 && terms[out - 1].var == terms[n].var) {
        terms[out - 1].coef += terms[n].coef;
      } else {
        terms[out++] = terms[n];
      }
    }
    terms.resize(out);
  }
  std::erase_if(terms, [](const Term& term) { return term.coef == 0.0; });
  return terms;
}

void add_constraint(LinearModel& model, const LinearExpr& lhs, Sense sense, double rhs) {
  model.constraints.push_back({merged_terms(lhs.terms), sense, rhs - lhs.constant});
}

void add_constraint(LinearModel& model, const LinearExpr& lhs, Sense sense, const LinearExpr& rhs) {
  LinearExpr difference = lhs;
  difference.add(rhs, -1.0);
  add_constraint(model, difference, sense, 0.0);
}

void add_constraint(LinearModel& model, VarId var, Sense sense, double rhs) {
  model.constraints.push_back({{Term{var, 1.0}}, sense, rhs});
}

void set_objective(LinearModel& model, std::string name, LinearExpr objective) {
  model.objective_name = std::move(name);
  objective.terms = merged_terms(std::move(objective.terms));
  model.objective = std::move(objective);
}

double evaluate(const LinearExpr& expr, const std::vector<double>& values) {
  double sum = expr.constant;
  for (const Term& term : expr.terms) sum += term.coef * values[static_cast<std::size_t>(term.var)];
  return sum;
}

double activity(const Constraint& row, const std::vector<double>& values) {
  double sum = 0.0;
  for (const Term& term : row.terms) sum += term.coef * values[static_cast<std::size_t>(term.var)];
  return sum;
}

bool is_integral_kind(VarKind kind) { return kind != VarKind::continuous; }

}  // namespace spotplan::lp
