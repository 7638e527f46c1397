// A channel is never lost to our own start plan: when CBC fails with it, CBC searches
// again without it, and every failed call leaves a log line that names its cause.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "lp/solver_status.h"
#include "placement/channel_model.h"
#include "placement/channel_search.h"
#include "placement/start_plan/start_plan.h"
#include "support/status_printing.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

lp::SolverOutcome failed(const std::string& message) {
  lp::SolverOutcome o;
  o.failure = message;
  return o;
}

lp::SolverOutcome finished(std::vector<double> values) {
  lp::SolverOutcome o;
  o.call_worked = true;
  o.cbc_status = 0;
  o.cbc_secondary = 0;
  o.values = std::move(values);
  return o;
}

struct RetryCase {
  const char* name;
  bool offered;  // a start plan is offered at all
  // What CBC returns, by call, given a plan that meets every row.
  std::function<lp::SolverOutcome(int call, const std::vector<double>& plan)> cbc;
  std::vector<bool> calls_with_start;
  std::vector<std::string> failures;
  lp::Status status;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

const std::vector<RetryCase>& retry_cases() {
  static const std::vector<RetryCase> cases = {
      {"success with the start plan",
       true,
       [](int, const auto& plan) { return finished(plan); },
       {true},
       {},
       lp::Status::optimal},
      {"a throw with the start plan, success without",
       true,
       [](int call, const auto& plan) {
         return call == 0 ? failed("ClpModel::getColumnName: Illegal index") : finished(plan);
       },
       {true, false},
       {"CBC failed on TV tva with the start plan: ClpModel::getColumnName: Illegal index. Solving again without "
        "it."},
       lp::Status::optimal},
      {"failures both ways",
       true,
       [](int call, const auto&) {
         return failed(call == 0 ? "the solver's process ended on signal 11 (Segmentation fault)"
                                 : "CbcMain1 returned 1");
       },
       {true, false},
       {"CBC failed on TV tva with the start plan: the solver's process ended on signal 11 (Segmentation fault). "
        "Solving again without it.",
        "CBC failed on TV tva: CbcMain1 returned 1."},
       lp::Status::undefined},
      {"a plan that breaks a rule, then a search given up",
       true,
       [](int call, const auto& plan) {
         std::vector<double> half = plan;
         half[0] = 0.5;
         lp::SolverOutcome o = finished(half);
         if (call == 1) o.cbc_status = 2;
         return o;
       },
       {true, false},
       {"CBC failed on TV tva with the start plan: CBC's plan breaks a rule: x_0_0_0 is 0.5, not a whole number. "
        "Solving again without it.",
        "CBC failed on TV tva: CBC gave up the search (status 2, secondary status 0)."},
       lp::Status::undefined},
      {"a failure without the start plan offered stands",
       false,
       [](int, const auto&) { return failed("boom"); },
       {false},
       {"CBC failed on TV tva: boom."},
       lp::Status::undefined},
      {"an infeasible channel is no failure",
       true,
       [](int, const auto&) {
         lp::SolverOutcome o = finished({});
         o.proven_infeasible = true;
         return o;
       },
       {true},
       {},
       lp::Status::infeasible},
  };
  return cases;
}

class SearchChannel : public LoggedTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(SearchChannel, RetriesWithoutTheStartPlanOnlyWhenCbcFailsWithIt) {
  const RetryCase& rc = GetParam();
  const TestChannel c = make_channel(ymd(2025, 3, 3), 7, 3, 2, 1000.0);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const std::vector<double> plan = start_plan(cm);
  ASSERT_TRUE(lp::meets_every_row(cm.model, plan));

  std::vector<bool> calls_with_start;
  const CbcCall cbc = [&](const lp::LinearModel& model, const lp::Limits& limits, const lp::SolverOptions& options) {
    EXPECT_EQ(&model, &cm.model);
    // Offered or not, the start plan is kept should the search end without a cheaper one.
    EXPECT_TRUE(lp::meets_every_row(cm.model, options.start_values));
    // The channel's time limit holds for every call together, each with its work limit.
    EXPECT_LE(limits.seconds, pinned.search.seconds);
    EXPECT_EQ(limits.nodes, pinned.search.nodes);
    calls_with_start.push_back(options.offer_start && !options.start_values.empty());
    return rc.cbc(static_cast<int>(calls_with_start.size()) - 1, plan);
  };
  StartUse use;
  use.offer_margin = rc.offered ? 1e9 : -1.0;
  use.second_look_above = std::numeric_limits<double>::infinity();
  const ChannelSearch search = search_channel(cm, c.tv, pinned, lp::SolverOptions{}, use, cbc);

  EXPECT_EQ(calls_with_start, rc.calls_with_start);
  EXPECT_EQ(search.retried, rc.calls_with_start.size() == 2);
  EXPECT_EQ(search.failures, rc.failures);
  EXPECT_EQ(search.plan.status, rc.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchChannel, ::testing::ValuesIn(retry_cases()),
                         [](const auto& info) { return case_name(info.param.name); });

// When CBC ends on the offered start plan although it lies well above the bound, CBC
// searches a short while without it; the cheaper of the two plans stands, and a failed
// second look costs the channel nothing. Here the first search "ends" on any plan given,
// and a plan dearer than the start plan comes from a row that asks for one.
class SecondLook : public LoggedTest {};

TEST_F(SecondLook, WithoutTheStartPlanKeepsTheCheaperPlan) {
  const TestChannel c = make_channel(ymd(2025, 3, 3), 7, 3, 2, 1000.0);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const std::vector<double> plan = start_plan(cm);
  // The cheapest plan that costs at least 50 more than the start plan.
  lp::LinearModel dearer_model = cm.model;
  lp::add_constraint(dearer_model, cm.model.objective, lp::Sense::greater_equal,
                     lp::evaluate(cm.model.objective, plan) + 50.0);
  const std::vector<double> dearer = lp::solve_with_cbc(dearer_model, pinned.search, lp::SolverOptions{}).values;
  ASSERT_TRUE(lp::meets_every_row(cm.model, dearer));
  ASSERT_GT(lp::evaluate(cm.model.objective, dearer), lp::evaluate(cm.model.objective, plan) + 1.0);

  struct Case {
    const char* what;
    double second_look_above;
    std::vector<double> first;
    std::function<lp::SolverOutcome()> alone;
    std::vector<bool> calls_with_start;
    std::vector<double> kept;
  };
  const std::vector<Case> cases = {
      {"a cheaper plan found alone replaces the first",
       -1.0,
       dearer,
       [&] { return finished(plan); },
       {true, false},
       plan},
      {"a dearer plan found alone does not", -1.0, plan, [&] { return finished(dearer); }, {true, false}, plan},
      {"a failed second look costs nothing", -1.0, plan, [] { return failed("boom"); }, {true, false}, plan},
      {"no second look for a start close to the bound", 1e9, plan, [] { return failed("unasked"); }, {true}, plan},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<bool> calls_with_start;
    const CbcCall cbc = [&](const lp::LinearModel&, const lp::Limits& limits, const lp::SolverOptions& options) {
      calls_with_start.push_back(options.offer_start);
      if (calls_with_start.size() > 1) {
        EXPECT_LE(limits.seconds, pinned.second_look.seconds);
        EXPECT_EQ(limits.nodes, pinned.second_look.nodes);
        return k.alone();
      }
      lp::SolverOutcome o = finished(k.first);
      o.objective = lp::evaluate(cm.model.objective, k.first);
      return o;
    };
    StartUse use;
    use.offer_margin = 1e9;
    use.second_look_above = k.second_look_above;
    const ChannelSearch search = search_channel(cm, c.tv, pinned, lp::SolverOptions{}, use, cbc);
    EXPECT_EQ(calls_with_start, k.calls_with_start);
    EXPECT_EQ(search.second_look, k.calls_with_start.size() == 2);
    EXPECT_FALSE(search.retried);
    EXPECT_TRUE(search.failures.empty());
    EXPECT_EQ(search.plan.values, k.kept);
    EXPECT_EQ(search.plan.status, lp::Status::optimal);
  }
}

}  // namespace
}  // namespace spotplan
