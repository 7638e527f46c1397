#include "placement/cbc_binding.h"

#include <fmt/format.h>
#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinError.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "placement/cbc_silence.h"
#include "placement/clp_model.h"
#include "placement/solver_process.h"

namespace spotplan::lp {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Stops the search once our own wall clock passes the deadline: CBC's own limit can
// overshoot because it discounts the time spent in preprocessing. On every event it also
// hands the search's figures to the console's progress line.
class DeadlineHandler : public CbcEventHandler {
 public:
  DeadlineHandler(Clock::time_point start, Clock::time_point deadline, const SolverOptions& options)
      : start_(start), deadline_(deadline), options_(&options) {}
  CbcAction event(CbcEvent) override {
    report_progress();
    return Clock::now() >= deadline_ ? stop : noAction;
  }
  CbcEventHandler* clone() const override { return new DeadlineHandler(*this); }

 private:
  void report_progress() const {
    if (!options_->on_progress) return;
    std::optional<double> best;
    std::optional<double> gap;
    if (model_ != nullptr && model_->bestSolution() != nullptr && model_->getMinimizationObjValue() < 1e50) {
      best = model_->getObjValue();
      gap = std::fabs(*best - model_->getBestPossibleObjValue()) / std::max(1e-10, std::fabs(*best));
    }
    options_->on_progress(seconds_since(start_), best, gap);
  }

  Clock::time_point start_;
  Clock::time_point deadline_;
  const SolverOptions* options_;
};

int no_callback(CbcModel*, int) { return 0; }

std::string coin_error_text(const CoinError& error) {
  std::string text = error.className().empty() ? error.methodName() : error.className() + "::" + error.methodName();
  return text.empty() ? error.message() : text + ": " + error.message();
}

std::vector<std::string> cbc_arguments(const SolverOptions& options) {
  std::vector<std::string> args = {"spotplan", "-log", "0", "-timeMode", "elapsed"};
  args.insert(args.end(), {"-sec", std::to_string(options.seconds), "-ratio", std::to_string(options.ratio_gap)});
  args.insert(args.end(), options.search_arguments.begin(), options.search_arguments.end());
  args.insert(args.end(), {"-solve", "-quit"});
  return args;
}

// CbcMain1 matches a start plan to the columns by name. After its preprocessing it looks
// up the name of every column of the preprocessed model through the column's index in the
// model we gave it. The default preprocessing adds a slack column to every row that says
// "at most one of these five or more 0/1 variables" (one spot per show and day, from five
// spots on), and such a slack's index lies past our columns: with names switched on, the
// solver throws for it. With names off, the solver answers every index with its default
// name ("C0000042"), so the start plan goes by those names; no start value bears a
// slack's name, and CBC computes the slacks from the placements.
void offer_start_plan(CbcModel& cbc, const LinearModel& model, const std::vector<double>& values) {
  if (values.size() != model.variables.size()) return;
  OsiSolverInterface* solver = cbc.solver();
  solver->setIntParam(OsiNameDiscipline, 0);
  std::vector<std::string> names;
  names.reserve(model.variables.size());
  for (std::size_t c = 0; c < model.variables.size(); ++c) names.push_back(solver->getColName(static_cast<int>(c)));
  std::vector<const char*> name_texts;
  name_texts.reserve(names.size());
  for (const std::string& name : names) name_texts.push_back(name.c_str());
  cbc.setMIPStart(static_cast<int>(name_texts.size()), name_texts.data(), values.data());
}

void run_cbc(const LinearModel& model, const SolverOptions& options, SolverOutcome& outcome) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));

  MuteHandler mute;  // outlives every solver that shares it
  OsiClpSolverInterface solver;
  solver.passInMessageHandler(&mute);
  solver.messageHandler()->setLogLevel(0);
  load_model(solver, model);
  for (std::size_t c = 0; c < model.variables.size(); ++c) {
    if (is_integral_kind(model.variables[c].kind)) solver.setInteger(static_cast<int>(c));
  }

  CbcModel cbc(solver);
  cbc.passInMessageHandler(&mute);
  cbc.setLogLevel(0);
  cbc.setUseElapsedTime(true);
  DeadlineHandler deadline_handler(start, deadline, options);
  cbc.passInEventHandler(&deadline_handler);
  CbcSolverUsefulData solver_data;
  solver_data.noPrinting_ = true;
  solver_data.useSignalHandler_ = false;
  CbcMain0(cbc, solver_data);
  cbc.setLogLevel(0);
  cbc.solver()->messageHandler()->setLogLevel(0);
  offer_start_plan(cbc, model, options.start_values);
  outcome.handover_seconds = seconds_since(start);

  const std::vector<std::string> args = cbc_arguments(options);
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const Clock::time_point solve_start = Clock::now();
  const int returned = CbcMain1(static_cast<int>(argv.size()), argv.data(), cbc, no_callback, solver_data);
  outcome.solve_seconds = seconds_since(solve_start);
  outcome.out_of_time = seconds_since(start) >= options.seconds;

  outcome.call_worked = returned == 0;
  if (returned != 0) outcome.failure = fmt::format("CbcMain1 returned {}", returned);
  outcome.cbc_status = cbc.status();
  outcome.cbc_secondary = cbc.secondaryStatus();
  outcome.proven_infeasible = cbc.isProvenInfeasible();
  outcome.continuous_unbounded = cbc.isContinuousUnbounded();
  const double* best = cbc.bestSolution();
  // A plan found during preprocessing leaves the solution count at 0: the objective
  // value tells whether CBC holds one.
  const bool holds_plan = best != nullptr && cbc.getMinimizationObjValue() < 1e50;
  if (holds_plan && cbc.getNumCols() == static_cast<int>(model.variables.size())) {
    outcome.values.assign(best, best + model.variables.size());
    outcome.objective = cbc.getObjValue();
  }
  outcome.best_bound = cbc.getBestPossibleObjValue();
}

// One call of CBC in this process; whatever it throws becomes a failed call.
SolverOutcome solve_here(const LinearModel& model, const SolverOptions& options) {
  SolverOutcome outcome;
  try {
    run_cbc(model, options, outcome);
  } catch (const CoinError& error) {
    outcome = SolverOutcome{};
    outcome.failure = coin_error_text(error);
  } catch (const std::exception& error) {
    outcome = SolverOutcome{};
    outcome.failure = error.what();
  }
  return outcome;
}

}  // namespace

// CBC's own heuristics, cuts and preprocessing. With our start plan offered, switching on
// RENS, DINS, VND, proximity search or the diving heuristics on the benchmark's tuning
// channels stopped the search sooner on some but on plans a few per cent dearer, and
// slower on others.
std::vector<std::string> chosen_search_arguments() { return {}; }

SolverOutcome solve_with_cbc(const LinearModel& model, const SolverOptions& options) {
  if (model.variables.empty()) {
    SolverOutcome nothing;
    nothing.failure = "the model has no variables";
    return nothing;
  }
  if (options.on_progress) {
    std::optional<double> start_objective;
    if (options.start_values.size() == model.variables.size())
      start_objective = evaluate(model.objective, options.start_values);
    options.on_progress(0.0, start_objective, std::nullopt);
  }
  ConsoleSilencer silencer;
  const SolverCall call = [&](const ProgressReport& on_progress) {
    SolverOptions relayed = options;
    relayed.on_progress = on_progress;
    return solve_here(model, relayed);
  };
  return run_in_child_process(call, options.on_progress);
}

double relative_gap(const SolverOutcome& outcome) {
  if (outcome.values.empty()) return std::nan("");
  return std::fabs(outcome.objective - outcome.best_bound) / std::max(1e-10, std::fabs(outcome.objective));
}

}  // namespace spotplan::lp
