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

// The channel's variables of a plan, the integer ones at their nearest whole number.
std::vector<double> whole_numbers(const ChannelModel& cm, const std::vector<double>& values) {
  std::vector<double> plan(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(cm.model.variables.size()));
  for (std::size_t c = 0; c < plan.size(); ++c) {
    if (lp::is_integral_kind(cm.model.variables[c].kind)) plan[c] = std::nearbyint(plan[c]);
  }
  return plan;
}

}  // namespace

SolveSetup keep_all(std::size_t family_cnt) {
  SolveSetup setup;
  setup.treatment.assign(family_cnt, Treatment::keep);
  setup.slack_cost.assign(family_cnt, 0.0);
  return setup;
}

DiagnosisModel diagnosis_model(const ChannelModel& cm, const ChannelFamilies& cf, const SolveSetup& setup,
                               bool integral, const std::vector<double>& plan) {
  DiagnosisModel dm;
  lp::LinearModel& model = dm.model;
  model.name = cm.model.name + "-diagnosis";
  model.variables = cm.model.variables;
  if (!integral) {
    for (lp::Variable& var : model.variables) var.kind = lp::VarKind::continuous;
  }
  // The start follows the columns as they are added; a kept row that the plan breaks
  // leaves no start.
  const bool has_start = plan.size() >= cm.model.variables.size();
  std::vector<double> start;
  if (has_start) start = whole_numbers(cm, plan);
  bool start_holds = has_start;
  lp::LinearExpr objective = setup.objective;
  const auto slack = [&](int family, double value) {
    const lp::VarId var = lp::add_continuous(model, "slack_" + std::to_string(model.variables.size()));
    objective.add(var, setup.slack_cost[static_cast<std::size_t>(family)]);
    if (has_start) start.push_back(std::max(0.0, value));
    return var;
  };
  std::vector<lp::VarId> shared(setup.treatment.size(), -1);
  lp::VarId factor = -1;
  if (std::find(setup.treatment.begin(), setup.treatment.end(), Treatment::scaled) != setup.treatment.end()) {
    factor = lp::add_continuous(model, "budget_factor", setup.factor_lower, setup.factor_upper);
    objective.add(factor, setup.factor_cost);
    if (has_start) {
      start.push_back(setup.factor_start);
      start_holds = start_holds && setup.factor_lower <= setup.factor_start && setup.factor_start <= setup.factor_upper;
    }
  }

  for (std::size_t r = 0; r < cm.model.constraints.size(); ++r) {
    if (cm.row_rules[r].rule == Rule::soft_goal || (!setup.dropped_rows.empty() && setup.dropped_rows[r])) continue;
    lp::Constraint row = cm.model.constraints[r];
    if (setup.three_day_cap && cm.row_rules[r].rule == Rule::three_day_cap) row.rhs = *setup.three_day_cap;
    const int family = cf.of_rows[r];
    const Treatment treatment = family < 0 ? Treatment::keep : setup.treatment[static_cast<std::size_t>(family)];
    // How far the plan lies above and below the row's right-hand side, at the start's
    // budget factor where the row follows it.
    const double lhs = has_start ? lp::activity(row, start) : 0.0;
    const double rhs = treatment == Treatment::scaled ? row.rhs * setup.factor_start : row.rhs;
    const double over = std::max(0.0, lhs - rhs);
    const double under = std::max(0.0, rhs - lhs);
    std::vector<lp::Term> terms = row.terms;
    switch (treatment) {
      case Treatment::keep:
      case Treatment::scaled:
        if (has_start) {
          const double violation = row.sense == Sense::less_equal      ? over
                                   : row.sense == Sense::greater_equal ? under
                                                                       : over + under;
          start_holds = start_holds && !is_broken(row, violation);
        }
        if (treatment == Treatment::scaled && row.rhs != 0.0) {
          terms.push_back({factor, -row.rhs});
          add_row(model, std::move(terms), row.sense, 0.0);
        } else {
          add_row(model, std::move(terms), row.sense, row.rhs);
        }
        break;
      case Treatment::lift:
        break;
      case Treatment::elastic: {
        const auto f = static_cast<std::size_t>(family);
        const auto row_slack = [&](double value) {
          if (!shares_one_slack(cf.families[f])) return slack(family, value);
          if (shared[f] < 0) {
            shared[f] = slack(family, value);
          } else if (has_start) {
            double& shared_value = start[static_cast<std::size_t>(shared[f])];
            shared_value = std::max(shared_value, value);
          }
          return shared[f];
        };
        // The slack gives way in the direction that the row holds back; an equation, either way.
        if (row.sense == Sense::less_equal) terms.push_back({row_slack(over), -1.0});
        if (row.sense == Sense::greater_equal) terms.push_back({row_slack(under), 1.0});
        if (row.sense == Sense::equal) {
          terms.push_back({slack(family, under), 1.0});
          terms.push_back({slack(family, over), -1.0});
        }
        add_row(model, std::move(terms), row.sense, row.rhs);
        break;
      }
    }
  }
  lp::set_objective(model, "Violation", std::move(objective));
  if (start_holds) dm.start = std::move(start);
  return dm;
}

std::vector<double> row_violations(const ChannelModel& cm, const std::vector<double>& values) {
  const std::vector<double> plan = whole_numbers(cm, values);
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

SolveSetup setup_for(const ChannelModel& cm, const ChannelFamilies& cf, const RuleChange& change) {
  SolveSetup setup = keep_all(cf.families.size());
  for (std::size_t f = 0; f < cf.families.size(); ++f) {
    if (change.lifts(cf.families[f])) setup.treatment[f] = Treatment::lift;
  }
  if (!change.dropped.empty()) {
    setup.dropped_rows.assign(cm.model.constraints.size(), 0);
    for (std::size_t r = 0; r < cm.model.constraints.size(); ++r) {
      const lp::Constraint& row = cm.model.constraints[r];
      if (cm.row_rules[r].rule != Rule::preselections || row.terms.empty()) continue;
      const auto var = static_cast<std::size_t>(row.terms.front().var);
      for (const Placement& p : change.dropped) {
        if (cm.rules.placement(p) == var) setup.dropped_rows[r] = 1;
      }
    }
  }
  if (change.three_day_cap) setup.three_day_cap = static_cast<double>(*change.three_day_cap);
  return setup;
}

std::size_t budget_factor_column(const ChannelModel& cm) { return cm.model.variables.size(); }

bool is_broken(const lp::Constraint& row, double violation) {
  return violation > lp::feasibility_tolerance * std::max(1.0, std::fabs(row.rhs));
}

}  // namespace spotplan::diagnosis
