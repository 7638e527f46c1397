#include "lp/relaxation.h"

#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinError.hpp>

#include <exception>

#include "lp/clp_model.h"
#include "lp/console_silencer.h"

namespace spotplan::lp {
namespace {

// Up to this many columns the dual simplex, after presolve (which makes it several times
// faster on our channels), solves a channel's relaxation within a second or so. Beyond, on
// channels of 200 to 400 shows, a month and six to eight spots, it may wander through tens
// of thousands of degenerate pivots (20 s on one channel of the benchmark's sweep), where
// the barrier method with its crossover to a basic solution takes 1 to 6 s on every one.
constexpr std::size_t dual_simplex_columns = 40'000;
void load(OsiClpSolverInterface& solver, MuteHandler& mute, const LinearModel& model, double seconds) {
  solver.passInMessageHandler(&mute);
  solver.messageHandler()->setLogLevel(0);
  load_model(solver, model);
  solver.getModelPtr()->setMaximumSeconds(seconds);
}

void solve_by_dual_simplex(OsiClpSolverInterface& solver) {
  solver.setHintParam(OsiDoPresolveInInitial, true, OsiHintDo);
  solver.setHintParam(OsiDoDualInInitial, true, OsiHintDo);
  solver.initialSolve();
}

void solve_by_barrier(OsiClpSolverInterface& solver) {
  ClpSolve options;
  options.setSolveType(ClpSolve::useBarrier);
  options.setPresolveType(ClpSolve::presolveOn);
  solver.getModelPtr()->initialSolve(options);
}

RelaxationOutcome outcome_of(const OsiClpSolverInterface& solver, std::size_t column_cnt) {
  RelaxationOutcome outcome;
  if (!solver.isProvenOptimal()) return outcome;
  outcome.optimal = true;
  outcome.objective = solver.getObjValue();
  const double* values = solver.getColSolution();
  outcome.values.assign(values, values + column_cnt);
  return outcome;
}

}  // namespace

RelaxationOutcome solve_relaxation(const LinearModel& model, double seconds) {
  if (model.variables.empty()) return {};
  ConsoleSilencer silencer;
  try {
    MuteHandler mute;  // outlives the solver that shares it
    OsiClpSolverInterface solver;
    load(solver, mute, model, seconds);
    if (model.variables.size() <= dual_simplex_columns) {
      solve_by_dual_simplex(solver);
    } else {
      solve_by_barrier(solver);
    }
    return outcome_of(solver, model.variables.size());
  } catch (const CoinError&) {
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace spotplan::lp
