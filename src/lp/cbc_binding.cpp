#include "lp/cbc_binding.h"

#include <fmt/format.h>
#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinError.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "lp/clp_model.h"
#include "lp/solver_status.h"

namespace spotplan::lp {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What the handlers of a search share: the clock, and the better plans passed on. CBC
// clones the handler into the models of its sub-searches; every clone reports here.
struct SearchWatch {
  Clock::time_point start;
  Clock::time_point deadline;
  const SearchListeners* listeners = nullptr;
  std::size_t variable_count = 0;
  double offered_objective = std::numeric_limits<double>::infinity();  // the last plan passed on
};

// The plan CBC holds, in the columns of our model. In the main search CBC works on its
// preprocessed copy of the model, whose columns are not ours: its own post-processing
// brings the plan back. That changes the preprocessing's state, which is why the plan's
// values are computed in a copy of the process (see solver_process.h).
std::vector<double> plan_in_our_columns(CbcModel& model, std::size_t variable_count) {
  const double* values = nullptr;
  int columns = 0;
  if (model.preProcess() != nullptr) {
    const OsiSolverInterface* original = model.postProcessedSolver(1);
    if (original == nullptr) return {};
    values = original->getColSolution();
    columns = original->getNumCols();
  } else {
    values = model.bestSolution();
    columns = model.getNumCols();
  }
  if (values == nullptr || columns != static_cast<int>(variable_count)) return {};
  return std::vector<double>(values, values + variable_count);
}

// Stops the search once our own wall clock passes the deadline: CBC's own limit can
// overshoot because it discounts the time spent in preprocessing. On every event it also
// hands the search's figures to the console's progress line, and each better plan of the
// main search to the parent process, which keeps it should the search have to be ended.
class DeadlineHandler : public CbcEventHandler {
 public:
  explicit DeadlineHandler(SearchWatch& watch) : watch_(&watch) {}
  CbcAction event(CbcEvent event) override {
    report_progress();
    // Before a solution CBC holds the candidate in place of its best plan for a moment.
    if (event != beforeSolution1 && event != beforeSolution2) pass_on_better_plan();
    return Clock::now() >= watch_->deadline ? stop : noAction;
  }
  CbcEventHandler* clone() const override { return new DeadlineHandler(*this); }

 private:
  bool holds_plan() const {
    return model_ != nullptr && model_->bestSolution() != nullptr && model_->getMinimizationObjValue() < 1e50;
  }

  void report_progress() const {
    if (!watch_->listeners->progress) return;
    std::optional<double> best;
    std::optional<double> gap;
    if (holds_plan()) {
      best = model_->getObjValue();
      gap = std::fabs(*best - model_->getBestPossibleObjValue()) / std::max(1e-10, std::fabs(*best));
    }
    watch_->listeners->progress(seconds_since(watch_->start), best, gap);
  }

  // Only the main search's plans: a sub-search's plans are plans of a part of the model.
  void pass_on_better_plan() const {
    if (!holds_plan() || model_->parentModel() != nullptr) return;
    const double objective = model_->getMinimizationObjValue();
    if (objective >= watch_->offered_objective - 1e-9 * std::max(1.0, std::fabs(objective))) return;
    CbcModel* model = model_;
    const std::size_t variable_count = watch_->variable_count;
    const auto values = [model, variable_count] { return plan_in_our_columns(*model, variable_count); };
    if (watch_->listeners->better_plan(objective, model_->getBestPossibleObjValue(), values))
      watch_->offered_objective = objective;
  }

  SearchWatch* watch_;
};

int no_callback(CbcModel*, int) { return 0; }

std::string coin_error_text(const CoinError& error) {
  std::string text = error.className().empty() ? error.methodName() : error.className() + "::" + error.methodName();
  return text.empty() ? error.message() : text + ": " + error.message();
}

std::vector<std::string> cbc_arguments(const Limits& limits, const SolverOptions& options) {
  std::vector<std::string> args = {"spotplan", "-log", "0", "-timeMode", "elapsed"};
  args.insert(args.end(), {"-sec", std::to_string(limits.seconds), "-ratio", std::to_string(options.ratio_gap)});
  if (limits.nodes >= 0) args.insert(args.end(), {"-maxNodes", std::to_string(limits.nodes)});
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

void run_cbc(const LinearModel& model, const Limits& limits, const SolverOptions& options,
             const SearchListeners& listeners, SolverOutcome& outcome) {
  SearchWatch watch;
  watch.start = Clock::now();
  watch.deadline =
      watch.start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds));
  watch.listeners = &listeners;
  watch.variable_count = model.variables.size();
  const bool has_start = options.start_values.size() == model.variables.size();
  const bool offered = options.offer_start && has_start;
  // Only plans better than ours are news, offered or not.
  if (has_start) watch.offered_objective = cbc_objective(model, options.start_values);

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
  DeadlineHandler deadline_handler(watch);
  cbc.passInEventHandler(&deadline_handler);
  CbcSolverUsefulData solver_data;
  solver_data.noPrinting_ = true;
  solver_data.useSignalHandler_ = false;
  CbcMain0(cbc, solver_data);
  cbc.setLogLevel(0);
  cbc.solver()->messageHandler()->setLogLevel(0);
  if (offered) offer_start_plan(cbc, model, options.start_values);
  outcome.handover_seconds = seconds_since(watch.start);

  const std::vector<std::string> args = cbc_arguments(limits, options);
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const Clock::time_point solve_start = Clock::now();
  const int returned = CbcMain1(static_cast<int>(argv.size()), argv.data(), cbc, no_callback, solver_data);
  outcome.solve_seconds = seconds_since(solve_start);
  outcome.out_of_time = seconds_since(watch.start) >= limits.seconds;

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
SolverOutcome solve_here(const LinearModel& model, const Limits& limits, const SolverOptions& options,
                         const SearchListeners& listeners) {
  SolverOutcome outcome;
  try {
    run_cbc(model, limits, options, listeners, outcome);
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

SolverProcess start_cbc_search(const LinearModel& model, const Limits& limits, const SolverOptions& options) {
  if (model.variables.empty()) {
    SolverOutcome nothing;
    nothing.failure = "the model has no variables";
    return SolverProcess(std::move(nothing));
  }
  if (options.on_progress) {
    std::optional<double> start_objective;
    if (options.start_values.size() == model.variables.size())
      start_objective = evaluate(model.objective, options.start_values);
    options.on_progress(0.0, start_objective, std::nullopt);
  }
  // The child runs the call as soon as it exists: what the call refers to is there.
  const SolverCall call = [&](const SearchListeners& listeners) {
    return solve_here(model, limits, options, listeners);
  };
  return SolverProcess(call, options.on_progress, limits.seconds + limits.grace);
}

SolverOutcome solve_with_cbc(const LinearModel& model, const Limits& limits, const SolverOptions& options) {
  return start_cbc_search(model, limits, options).wait();
}

}  // namespace spotplan::lp
