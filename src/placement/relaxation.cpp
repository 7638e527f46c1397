#include "placement/relaxation.h"

#include <CoinError.hpp>

#include <exception>

#include "placement/cbc_silence.h"
#include "placement/clp_model.h"

namespace spotplan::lp {

RelaxationOutcome solve_relaxation(const LinearModel& model) {
  RelaxationOutcome outcome;
  if (model.variables.empty()) return outcome;
  ConsoleSilencer silencer;
  try {
    MuteHandler mute;  // outlives the solver that shares it
    OsiClpSolverInterface solver;
    solver.passInMessageHandler(&mute);
    solver.messageHandler()->setLogLevel(0);
    load_model(solver, model);
    // Presolve first: it makes the dual simplex several times faster on our channels.
    solver.setHintParam(OsiDoPresolveInInitial, true, OsiHintDo);
    solver.setHintParam(OsiDoDualInInitial, true, OsiHintDo);
    solver.initialSolve();
    if (!solver.isProvenOptimal()) return outcome;
    outcome.optimal = true;
    outcome.objective = solver.getObjValue();
    const double* values = solver.getColSolution();
    outcome.values.assign(values, values + model.variables.size());
  } catch (const CoinError&) {
    outcome = RelaxationOutcome{};
  } catch (const std::exception&) {
    outcome = RelaxationOutcome{};
  }
  return outcome;
}

}  // namespace spotplan::lp
