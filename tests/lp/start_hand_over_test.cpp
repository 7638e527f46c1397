// Handing CBC a start plan: under the model's own column names, CbcMain1 throws from five
// spots on, when after its preprocessing it asks for the name of a slack column that lies
// past our columns; the binding hands the same plan over under CBC's default names, and CBC
// takes it through its preprocessing at every spot count.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinError.hpp>

#include "lp/cbc_binding.h"
#include "lp/clp_model.h"
#include "lp/console_silencer.h"
#include "lp/linear_model.h"
#include "lp/solver_process.h"
#include "lp/solver_status.h"

namespace spotplan::lp {
namespace {

struct Channel {
  LinearModel model;
  std::vector<double> start;  // meets every row
};

// 6 shows x 7 days x `spots` 0/1 placements, as a channel's model has them: at most one spot
// per show and day (the rows that CBC's preprocessing gives a slack column from five spots
// on), at most two airings of a show in any three days, a budget window of 1,470 to 1,530
// at 100 an airing, a cap per spot, and a cost to minimise. The start plan airs 15 times.
Channel channel_of(int spots) {
  constexpr int shows = 6;
  constexpr int days = 7;
  Channel c;
  const auto x = [&](int i, int j, int k) { return (i * days + j) * spots + k; };
  for (int i = 0; i < shows; ++i) {
    for (int j = 0; j < days; ++j) {
      for (int k = 0; k < spots; ++k) add_binary(c.model, fmt::format("x_{}_{}_{}", i, j, k));
    }
  }
  LinearExpr selling;
  LinearExpr cost;
  for (int i = 0; i < shows; ++i) {
    for (int j = 0; j < days; ++j) {
      LinearExpr one_a_day;
      for (int k = 0; k < spots; ++k) {
        one_a_day.add(x(i, j, k), 1.0);
        selling.add(x(i, j, k), 100.0);
        cost.add(x(i, j, k), 40.0 + 4.0 * i + k);
      }
      add_constraint(c.model, one_a_day, Sense::less_equal, 1.0);
    }
    for (int j = 0; j + 2 < days; ++j) {
      LinearExpr three_days;
      for (int d = j; d < j + 3; ++d) {
        for (int k = 0; k < spots; ++k) three_days.add(x(i, d, k), 1.0);
      }
      add_constraint(c.model, three_days, Sense::less_equal, 2.0);
    }
  }
  add_constraint(c.model, selling, Sense::greater_equal, 1470.0);
  add_constraint(c.model, selling, Sense::less_equal, 1530.0);
  for (int k = 0; k < spots; ++k) {
    LinearExpr spot;
    for (int i = 0; i < shows; ++i) {
      for (int j = 0; j < days; ++j) spot.add(x(i, j, k), 100.0);
    }
    add_constraint(c.model, spot, Sense::less_equal, 1500.0 * (1.0 / spots + 0.05));
  }
  set_objective(c.model, "Objective", cost);
  c.start.assign(c.model.variables.size(), 0.0);
  for (int j = 0, placed = 0; j < days; ++j) {
    for (int i = 0; i < shows && placed < 15 && j % 3 != 2; ++i, ++placed) c.start[x(i, j, placed % spots)] = 1.0;
  }
  return c;
}

const std::vector<std::string> only_the_start = {"-cuts", "off", "-heuristicsOnOff", "off"};
const Limits no_branching{.seconds = 3600.0, .grace = 1.0, .nodes = 0};  // a clock out of the way

// Offered by the binding, the start plan is the plan CBC reports: with cuts, heuristics and
// branching switched off it finds none of its own. Offered under the model's own column
// names, the same plan makes CbcMain1 throw from five spots on. (In a solver process: CBC
// keeps what it allocated when it throws.)
TEST(StartHandOver, TheBindingHandsItOverWhereTheModelsColumnNamesMakeCbcThrow) {
  for (const int spots : {1, 4, 5, 8}) {
    SCOPED_TRACE(spots);
    const Channel c = channel_of(spots);
    ASSERT_TRUE(meets_every_row(c.model, c.start)) << plan_fault(c.model, c.start);
    SolverOptions options;
    options.search_arguments = only_the_start;
    EXPECT_TRUE(solve_with_cbc(c.model, no_branching, options).values.empty());
    options.start_values = c.start;
    const SolverOutcome handed = solve_with_cbc(c.model, no_branching, options);
    EXPECT_TRUE(handed.call_worked) << handed.failure;
    EXPECT_EQ(handed.values, c.start);

    const SolverOutcome outcome = run_in_child_process(
        [&](const SearchListeners&) {
          ConsoleSilencer silencer;
          MuteHandler mute;
          OsiClpSolverInterface solver;
          solver.passInMessageHandler(&mute);
          load_model(solver, c.model);
          for (std::size_t v = 0; v < c.model.variables.size(); ++v) solver.setInteger(static_cast<int>(v));
          CbcModel cbc(solver);
          cbc.passInMessageHandler(&mute);
          CbcSolverUsefulData data;
          data.noPrinting_ = true;
          data.useSignalHandler_ = false;
          CbcMain0(cbc, data);
          std::vector<const char*> names;
          for (std::size_t v = 0; v < c.model.variables.size(); ++v) {
            cbc.solver()->setColName(static_cast<int>(v), c.model.variables[v].name);
            names.push_back(c.model.variables[v].name.c_str());
          }
          cbc.setMIPStart(static_cast<int>(names.size()), names.data(), c.start.data());
          std::vector<const char*> argv = {"spotplan", "-log", "0", "-maxNodes", "0"};
          for (const std::string& arg : only_the_start) argv.push_back(arg.c_str());
          argv.insert(argv.end(), {"-solve", "-quit"});
          SolverOutcome o;
          try {
            o.call_worked = CbcMain1(static_cast<int>(argv.size()), argv.data(), cbc, nullptr, data) == 0;
          } catch (const CoinError& error) {
            o.failure = error.className() + "::" + error.methodName() + ": " + error.message();
          }
          return o;
        },
        nullptr);
    if (spots < 5) {
      EXPECT_TRUE(outcome.call_worked) << outcome.failure;
    } else {
      EXPECT_EQ(outcome.failure, "ClpModel::getColumnName: Illegal index");
    }
  }
}

}  // namespace
}  // namespace spotplan::lp
