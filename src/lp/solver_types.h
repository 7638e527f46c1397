// What every caller of the solver shares: the options of a call and its outcome.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace spotplan::lp {

// Told the seconds spent, the best plan's objective and its gap while CBC searches.
using ProgressReport =
    std::function<void(double seconds, std::optional<double> best_objective, std::optional<double> gap)>;

struct SolverOptions {
  // Wall clock. CBC is asked to stop once it has passed; a search that does not stop
  // within a short grace after it is ended.
  double seconds = 30.0;
  double ratio_gap = 0.05;
  // Placed before "-solve"; empty leaves CBC's own heuristics, cuts and preprocessing. With
  // our start plan offered, switching on RENS, DINS, VND, proximity search or the diving
  // heuristics on the benchmark's tuning channels stopped the search sooner on some but on
  // plans a few per cent dearer, and slower on others: the planner's runs keep CBC's own.
  std::vector<std::string> search_arguments;
  // One value per variable, a plan that meets every row; empty when there is none.
  std::vector<double> start_values;
  // Whether CBC gets the start plan as its first plan. Offered or not, it is the plan kept
  // when the search stops on time, or is ended at its deadline, without a plan of CBC's.
  bool offer_start = true;
  // The console's progress line; none reports nothing. Told at once, with the start
  // plan's objective as the best so far when one is offered, then while CBC searches.
  ProgressReport on_progress;
};

struct SolverOutcome {
  bool call_worked = false;  // false: CBC threw, returned an error or its process died
  std::string failure;       // then what went wrong, in CBC's own words where it gave any
  int cbc_status = -1;       // CbcModel::status(): 0 finished, 1 stopped on a limit, 2 abandoned
  int cbc_secondary = -1;    // CbcModel::secondaryStatus()
  bool proven_infeasible = false;
  bool continuous_unbounded = false;
  bool out_of_time = false;  // CBC returned after the time limit, by our own wall clock
  // Still searching after the time limit and its grace, the search was ended: the plan is
  // the last better plan that CBC reported, or else the start plan (see SolverOptions).
  bool cut_off = false;
  std::vector<double> values;  // one per variable; empty when no plan is known
  double objective = 0.0;
  double best_bound = 0.0;
  double handover_seconds = 0.0;  // column arrays, solver set-up, CbcMain0
  double solve_seconds = 0.0;     // CbcMain1

  bool operator==(const SolverOutcome&) const = default;
};

}  // namespace spotplan::lp
