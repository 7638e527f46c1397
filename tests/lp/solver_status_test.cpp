// What CBC's outcome is called: its claims hold only when made in time, and a search that a
// limit stopped is Integer Feasible with a plan and Not Solved without one.
#include "lp/solver_status.h"

#include <gtest/gtest.h>

#include "support/status_printing.h"

namespace spotplan::lp {
namespace {

struct OutcomeCase {
  const char* what;
  bool call_worked;
  int status;
  int secondary;
  bool proven_infeasible;
  bool has_plan;
  bool late;     // CBC returned after the time limit
  bool cut_off;  // ended at the deadline by the parent process
  Status expected;
};

TEST(OutcomeStatus, FollowsCbcsOutcome) {
  const std::vector<OutcomeCase> cases = {
      {"finished with a plan", true, 0, 0, false, true, false, false, Status::optimal},
      {"stopped at the gap", true, 0, 2, false, true, false, false, Status::optimal},
      {"stopped at the gap after the limit", true, 0, 2, false, true, true, false, Status::optimal},
      {"finished without a plan", true, 0, 0, false, false, false, false, Status::infeasible},
      {"relaxation infeasible", true, 0, 1, true, false, false, false, Status::infeasible},
      {"infeasible claimed after the limit", true, 0, 1, true, false, true, false, Status::not_solved},
      {"finished claimed after the limit, no plan", true, 0, 0, true, false, true, false, Status::not_solved},
      {"finished claimed after the limit, a plan", true, 0, 0, false, true, true, false, Status::integer_feasible},
      {"time limit with a plan", true, 1, 4, false, true, true, false, Status::integer_feasible},
      {"time limit without a plan", true, 1, 4, false, false, true, false, Status::not_solved},
      {"node limit with a plan", true, 1, 3, false, true, false, false, Status::integer_feasible},
      {"node limit without a plan", true, 1, 3, false, false, false, false, Status::not_solved},
      {"stopped by our deadline", true, 5, 5, false, true, true, false, Status::integer_feasible},
      {"cut off with a plan", true, -1, -1, false, true, true, true, Status::integer_feasible},
      {"cut off without a plan", true, -1, -1, false, false, true, true, Status::not_solved},
      {"unbounded", true, 0, 7, false, false, false, false, Status::unbounded},
      {"unbounded claimed after the limit", true, 0, 7, false, false, true, false, Status::not_solved},
      {"abandoned", true, 2, 0, false, true, false, false, Status::undefined},
      {"before search", true, -1, -1, false, false, false, false, Status::undefined},
      {"the call failed", false, 0, 0, false, true, false, false, Status::undefined},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SolverOutcome outcome;
    outcome.call_worked = c.call_worked;
    outcome.cbc_status = c.status;
    outcome.cbc_secondary = c.secondary;
    outcome.proven_infeasible = c.proven_infeasible;
    outcome.out_of_time = c.late || c.cut_off;
    outcome.cut_off = c.cut_off;
    if (c.has_plan) outcome.values = {1.0};
    EXPECT_EQ(outcome_status(outcome), c.expected);
  }
}

TEST(StatusName, NamesEachStatusOnceAndTellsTheSuccesses) {
  const std::vector<std::tuple<Status, const char*, bool>> names = {
      {Status::optimal, "Optimal", true},        {Status::integer_feasible, "Integer Feasible", true},
      {Status::infeasible, "Infeasible", false}, {Status::not_solved, "Not Solved", false},
      {Status::unbounded, "Unbounded", false},   {Status::undefined, "Undefined", false},
  };
  for (const auto& [status, name, success] : names) {
    EXPECT_EQ(status_name(status), name);
    EXPECT_EQ(is_success(status), success) << name;
  }
}

}  // namespace
}  // namespace spotplan::lp
