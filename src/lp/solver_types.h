// What every caller of the solver shares: the limits of a call, its options, its outcome
// and the status that names it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spotplan::lp {

// What one call of the solver may spend. The clock is what a planner waits for; the work
// limit gives a search the same work on any machine, however loaded, which is what a test
// pins. Every caller sets its own: nothing here has a default clock.
struct Limits {
  double seconds;  // wall clock from the start of the call
  // A search still running this long after `seconds` is ended, keeping the best plan that
  // it reported: once asked to stop, CBC post-processes its plan and hands it over.
  double grace = 0.0;
  long nodes = -1;  // CBC's branch-and-bound nodes (-maxNodes); none when negative
};

// Told the seconds spent, the best plan's objective and its gap while CBC searches.
using ProgressListener =
    std::function<void(double seconds, std::optional<double> best_objective, std::optional<double> gap)>;

struct SolverOptions {
  double ratio_gap = 0.05;
  // Placed before "-solve"; empty leaves CBC's own heuristics, cuts and preprocessing. With
  // our start plan offered, switching on RENS, DINS, VND, proximity search or the diving
  // heuristics on the benchmark's tuning channels stopped the search sooner on some but on
  // plans a few per cent dearer, and slower on others: the planner's runs keep CBC's own.
  std::vector<std::string> search_arguments;
  // The caller's own plan, one value per variable, that meets every row; empty when there is
  // none. Only better plans are news while CBC searches.
  std::vector<double> start_values;
  // Whether CBC gets the start plan as its first plan.
  bool offer_start = true;
  // The console's progress line; none reports nothing. Told at once, with the start plan's
  // objective as the best so far when there is one, then while CBC searches.
  ProgressListener on_progress;
};

struct SolverOutcome {
  bool call_worked = false;  // false: CBC threw, returned an error, or its process died or never started
  std::string failure;       // then what went wrong, in CBC's own words where it gave any
  int cbc_status = -1;       // CbcModel::status(): 0 finished, 1 stopped on a limit, 2 abandoned
  int cbc_secondary = -1;    // CbcModel::secondaryStatus()
  bool proven_infeasible = false;
  bool continuous_unbounded = false;
  bool out_of_time = false;  // CBC returned after the time limit, by our own wall clock
  // Still searching after the time limit and its grace, the search was ended: the plan is
  // the last better plan that CBC reported, or none.
  bool cut_off = false;
  std::vector<double> values;  // one per variable; empty when no plan is known
  double objective = 0.0;
  double best_bound = 0.0;
  double handover_seconds = 0.0;  // column arrays, solver set-up, CbcMain0
  double solve_seconds = 0.0;     // CbcMain1

  bool operator==(const SolverOutcome&) const = default;
};

// What a search ended with, as the planner reads it.
enum class Status {
  optimal,           // a plan, proven optimal or within the gap
  integer_feasible,  // a plan, the search stopped on a limit
  infeasible,        // no plan exists, proven before the limit
  not_solved,        // no plan, the search stopped on a limit
  unbounded,
  undefined,  // the call failed, CBC gave up, or its plan breaks a rule
};

// "Optimal", "Integer Feasible", "Infeasible", "Not Solved", "Unbounded", "Undefined".
std::string_view status_name(Status status);

// Optimal and Integer Feasible: a plan that meets every rule.
bool is_success(Status status);

}  // namespace spotplan::lp
