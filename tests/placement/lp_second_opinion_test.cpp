// A channel's model written as an LP file and solved by the standalone cbc program
// must reach what the library binding reaches.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "lp/cbc_binding.h"
#include "lp/lp_writer.h"
#include "lp/solver_status.h"
#include "placement/channel_model.h"
#include "support/status_printing.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

struct StandaloneResult {
  std::string status;
  std::optional<double> objective;
  bool infeasible = false;
  std::string output;
};

StandaloneResult run_standalone_cbc(const std::filesystem::path& lp_file) {
  const std::string command = "cbc '" + lp_file.string() + "' -sec 30 -ratio 0.05 -timeMode elapsed -solve -quit 2>&1";
  StandaloneResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  ::pclose(pipe);
  std::smatch match;
  if (std::regex_search(result.output, match, std::regex("Result - ([A-Za-z ]+)"))) result.status = match[1];
  if (std::regex_search(result.output, match, std::regex("Objective value:\\s+(-?[0-9.eE+-]+)"))) {
    result.objective = std::stod(match[1]);
  }
  result.infeasible =
      std::regex_search(result.output, std::regex("Problem is infeasible|Result - Problem proven infeasible"));
  return result;
}

class SecondOpinion : public LoggedTest {};

TestChannel busy_channel() {
  TestChannel c = make_channel(ymd(2026, 5, 4), 10, 4, 2, 1500.0);
  c.brief.pt_share = 0.5;
  c.brief.max_same_show_in_3_days = 2;
  c.brief.spots_info[0].share = 0.6;
  c.brief.spots_info[1].share = 0.5;
  c.shows[0].pt = true;
  c.shows[2].pt = true;
  c.shows[1].k3_coef = 1.5;
  c.shows[3].cpp_target_coef = 1.4;
  c.shows[3].k2_coef = 1.2;
  c.shows[1].allowed_days = {1, 2, 3, 4, 5};
  c.shows[2].allowed_dates[4] = false;
  c.shows[0].preselected_spots[3] = 1;
  c.tv_info().target_aff = 0.95;
  c.tv_info().target_grp = Number(12.0);
  c.tv_info().pause_start = at_hour(c.day(6), 12);
  c.tv_info().pause_end = at_hour(c.day(6), 12);
  return c;
}

TEST_F(SecondOpinion, StandaloneCbcReachesTheSameStatusAndObjective) {
  const TestChannel c = busy_channel();
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const auto lp_file = dir() / "channel.lp";
  ASSERT_TRUE(lp::write_lp_file(cm.model, lp_file));

  const lp::SolverOutcome ours = lp::solve_with_cbc(cm.model, pinned.search, lp::SolverOptions{});
  const StandaloneResult theirs = run_standalone_cbc(lp_file);
  ASSERT_EQ(lp::checked_status(cm.model, ours), lp::Status::optimal);
  ASSERT_EQ(theirs.status.rfind("Optimal solution found", 0), 0u) << theirs.output;
  ASSERT_TRUE(theirs.objective) << theirs.output;
  const double larger = std::max(std::fabs(ours.objective), std::fabs(*theirs.objective));
  EXPECT_NEAR(ours.objective, *theirs.objective, 0.05 * larger) << theirs.output;
  // The objective is the plan's own value, not a bound.
  EXPECT_NEAR(lp::evaluate(cm.model.objective, ours.values), ours.objective, 1e-6 * larger);
}

TEST_F(SecondOpinion, StandaloneCbcAlsoFindsTheInfeasibleChannelInfeasible) {
  TestChannel c = busy_channel();
  c.brief.spots_info[0].share = 0.3;
  c.brief.spots_info[1].share = 0.3;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const auto lp_file = dir() / "channel.lp";
  ASSERT_TRUE(lp::write_lp_file(cm.model, lp_file));
  EXPECT_EQ(lp::checked_status(cm.model, lp::solve_with_cbc(cm.model, pinned.search, lp::SolverOptions{})),
            lp::Status::infeasible);
  const StandaloneResult theirs = run_standalone_cbc(lp_file);
  EXPECT_TRUE(theirs.infeasible) << theirs.output;
}

}  // namespace
}  // namespace spotplan
