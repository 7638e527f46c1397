// A small linear model: named variables with bounds, sparse linear expressions,
// constraints kept in the order they are added, and a named objective to minimise.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace spotplan::lp {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

enum class VarKind { binary, integer, continuous };
enum class Sense { less_equal, greater_equal, equal };

// Index of a variable in its model.
using VarId = int;

struct Variable {
  std::string name;
  VarKind kind = VarKind::continuous;
  double lower = 0.0;
  double upper = infinity;
};

struct Term {
  VarId var = 0;
  double coef = 0.0;
};

// A sum of variable × number terms plus a constant. Terms may repeat a variable.
struct LinearExpr {
  std::vector<Term> terms;
  double constant = 0.0;

  LinearExpr() = default;
  explicit LinearExpr(double value) : constant(value) {}
  void add(VarId var, double coef) { terms.push_back({var, coef}); }
  void add(const LinearExpr& other, double factor = 1.0);
};

// terms {sense} rhs, with every variable at most once and no zero coefficient.
struct Constraint {
  std::vector<Term> terms;
  Sense sense = Sense::less_equal;
  double rhs = 0.0;
};

struct LinearModel {
  std::string name;
  std::vector<Variable> variables;
  std::vector<Constraint> constraints;
  std::string objective_name = "Objective";
  LinearExpr objective;  // minimised
};

VarId add_binary(LinearModel& model, std::string name);
VarId add_integer(LinearModel& model, std::string name, double lower, double upper = infinity);
VarId add_continuous(LinearModel& model, std::string name, double lower = 0.0, double upper = infinity);

// Adds lhs {sense} rhs, moving every variable to the left and every constant to the right.
void add_constraint(LinearModel& model, const LinearExpr& lhs, Sense sense, double rhs);
void add_constraint(LinearModel& model, const LinearExpr& lhs, Sense sense, const LinearExpr& rhs);
// var {sense} rhs: the fixing rows of single placements.
void add_constraint(LinearModel& model, VarId var, Sense sense, double rhs);

void set_objective(LinearModel& model, std::string name, LinearExpr objective);

// Terms merged per variable, in increasing variable order, zero coefficients dropped.
std::vector<Term> merged_terms(std::vector<Term> terms);

// The value of an expression for one value per variable.
double evaluate(const LinearExpr& expr, const std::vector<double>& values);
double activity(const Constraint& row, const std::vector<double>& values);

bool is_integral_kind(VarKind kind);

}  // namespace spotplan::lp
