#include "placement/diagnosis/diagnosis_model.h"

#include <algorithm>
#include <cmath>

#include "lp/solver_status.h"

namespace spotplan::diagnosis {
namespace {

using lp::Sense;

void add_row(lp::LinearModel& model, std::vector<lp::Term> terms, Sense sense, double rhs) {
  model.constraints.push_back({std::move(terms), sense, rhs});
}

}  // namespace

SolveSetup keep_all(std::size_t family_cnt) {
  SolveSetup setup;
  setup.treatment.assign(family_cnt, Treatment::keep);
  setup.slack_cost.assign(family_cnt, 0.0);
  return setup;
}

lp::LinearModel diagnosis_model(const ChannelModel& cm, const ChannelFamilies& cf, const SolveSetup& setup,
                                bool integral) {
  lp::LinearModel model;
  model.name = cm.model.name + "-diagnosis";
  model.variables = cm.model.variables;
  if (!integral) {
    for (lp::Variable& var : model.variables) var.kind = lp::VarKind::continuous;
  }
  lp::LinearExpr objective = setup.objective;
  const auto slack = [&](int family) {
    const lp::VarId var = lp::add_continuous(model, "slack_" + std::to_string(model.variables.size()));
    objective.add(var, setup.slack_cost[static_cast<std::size_t>(family)]);
    return var;
  };
  std::vector<lp::VarId> shared(setup.treatment.size(), -1);
  lp::VarId factor = -1;
  if (std::find(setup.treatment.begin(), setup.treatment.end(), Treatment::scaled) != setup.treatment.end()) {
    factor = lp::add_continuous(model, "budget_factor", setup.factor_lower, setup.factor_upper);
    objective.add(factor, setup.factor_cost);
  }

  for (std::size_t r = 0; r < cm.model.constraints.size(); ++r) {
    if (cm.row_rules[r].rule == Rule::soft_goal) continue;
    const lp::Constraint& row = cm.model.constraints[r];
    const int family = cf.of_rows[r];
    const Treatment treatment = family < 0 ? Treatment::keep : setup.treatment[static_cast<std::size_t>(family)];
    std::vector<lp::Term> terms = row.terms;
    switch (treatment) {
      case Treatment::keep:
        add_row(model, std::move(terms), row.sense, row.rhs);
        break;
      case Treatment::lift:
        break;
      case Treatment::scaled:
        if (row.rhs != 0.0) terms.push_back({factor, -row.rhs});
        add_row(model, std::move(terms), row.sense, 0.0);
        break;
      case Treatment::elastic: {
        const auto f = static_cast<std::size_t>(family);
        const auto row_slack = [&] {
          if (!shares_one_slack(cf.families[f])) return slack(family);
          if (shared[f] < 0) shared[f] = slack(family);
          return shared[f];
        };
        // The slack gives way in the direction that the row holds back; an equation, either way.
        if (row.sense == Sense::less_equal) terms.push_back({row_slack(), -1.0});
        if (row.sense == Sense::greater_equal) terms.push_back({row_slack(), 1.0});
        if (row.sense == Sense::equal) {
          terms.push_back({slack(family), 1.0});
          terms.push_back({slack(family), -1.0});
        }
        add_row(model, std::move(terms), row.sense, row.rhs);
        break;
      }
    }
  }
  lp::set_objective(model, "Violation", std::move(objective));
  return model;
}

std::vector<double> row_violations(const ChannelModel& cm, const std::vector<double>& values) {
  std::vector<double> plan(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(cm.model.variables.size()));
  for (std::size_t c = 0; c < plan.size(); ++c) {
    if (lp::is_integral_kind(cm.model.variables[c].kind)) plan[c] = std::nearbyint(plan[c]);
  }
  std::vector<double> violations(cm.model.constraints.size(), 0.0);
  for (std::size_t r = 0; r < cm.model.constraints.size(); ++r) {
    const lp::Constraint& row = cm.model.constraints[r];
    const double lhs = lp::activity(row, plan);
    switch (row.sense) {
      case Sense::less_equal:
        violations[r] = std::max(0.0, lhs - row.rhs);
        break;
      case Sense::greater_equal:
        violations[r] = std::max(0.0, row.rhs - lhs);
        break;
      case Sense::equal:
        violations[r] = std::fabs(lhs - row.rhs);
        break;
    }
  }
  return violations;
}

std::size_t budget_factor_column(const ChannelModel& cm) { return cm.model.variables.size(); }

bool is_broken(const lp::Constraint& row, double violation) {
  return violation > lp::feasibility_tolerance * std::max(1.0, std::fabs(row.rhs));
}

}  // namespace spotplan::diagnosis
