// A channel is never lost to our own start plan: when CBC fails with it, CBC searches
// again without it, and every failed call leaves a log line that names its cause.
#include <gtest/gtest.h>

#include "placement/channel_model.h"
#include "placement/search_start.h"
#include "placement/solver_status.h"
#include "placement/start_plan/start_plan.h"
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
  const char* status;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

const std::vector<RetryCase>& retry_cases() {
  static const std::vector<RetryCase> cases = {
      {"success with the start plan",
       true,
       [](int, const auto& plan) { return finished(plan); },
       {true},
       {},
       "Optimal"},
      {"a throw with the start plan, success without",
       true,
       [](int call, const auto& plan) {
         return call == 0 ? failed("ClpModel::getColumnName: Illegal index") : finished(plan);
       },
       {true, false},
       {"CBC failed on TV tva with the start plan: ClpModel::getColumnName: Illegal index. Solving again without "
        "it."},
       "Optimal"},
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
       "Undefined"},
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
       "Undefined"},
      {"a failure without a start plan stands",
       false,
       [](int, const auto&) { return failed("boom"); },
       {false},
       {"CBC failed on TV tva: boom."},
       "Undefined"},
      {"an infeasible channel is no failure",
       true,
       [](int, const auto&) {
         lp::SolverOutcome o = finished({});
         o.proven_infeasible = true;
         return o;
       },
       {true},
       {},
       "Infeasible"},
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
  const CbcCall cbc = [&](const lp::LinearModel& model, const lp::SolverOptions& options) {
    EXPECT_EQ(&model, &cm.model);
    // Offered or not, the start plan is kept should the search be ended before CBC finds one.
    EXPECT_EQ(options.start_values.empty(), !rc.offered);
    if (!options.start_values.empty()) {
      EXPECT_TRUE(lp::meets_every_row(cm.model, options.start_values));
    }
    // The channel's time limit holds for every call together.
    EXPECT_LE(options.seconds, lp::SolverOptions{}.seconds);
    calls_with_start.push_back(options.offer_start && !options.start_values.empty());
    return rc.cbc(static_cast<int>(calls_with_start.size()) - 1, plan);
  };
  const double margin = rc.offered ? 1e9 : -1.0;
  const ChannelSearch search = search_channel(cm, c.tv, lp::SolverOptions{}, margin, cbc);

  EXPECT_EQ(calls_with_start, rc.calls_with_start);
  EXPECT_EQ(search.retried, rc.calls_with_start.size() == 2);
  EXPECT_EQ(search.failures, rc.failures);
  EXPECT_EQ(lp::checked_status_name(cm.model, search.outcome), rc.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchChannel, ::testing::ValuesIn(retry_cases()),
                         [](const auto& info) { return case_name(info.param.name); });

}  // namespace
}  // namespace spotplan
