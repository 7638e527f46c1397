// Loading a linear model into CBC's simplex solver, with every message of the library
// swallowed. Shared by the branch-and-bound binding and the relaxation.
#pragma once

#include <CoinMessageHandler.hpp>
#include <OsiClpSolverInterface.hpp>

#include "lp/linear_model.h"

namespace spotplan::lp {

// Swallows every message of the library.
class MuteHandler : public CoinMessageHandler {
 public:
  MuteHandler() { setLogLevel(0); }
  int print() override { return 0; }
  void checkSeverity() override {}
  CoinMessageHandler* clone() const override { return new MuteHandler(*this); }
};

// Columns, bounds, rows and objective (minimised); integrality is left to the caller.
void load_model(OsiClpSolverInterface& solver, const LinearModel& model);

}  // namespace spotplan::lp
