// Diagnoses of generated channels of the benchmark's shapes with causes planted: each
// planted cause is named, and the set is checked by solving: lifting every named family
// leaves a plan, lifting all but any one leaves none. The solves are pinned by work, with
// the clock out of the way: on a loaded machine one solve of a case that takes 4 s alone
// took over 20 s, and a time limit tested the machine, not the method
// (bench/diagnosis_bench measures the speed, with the planner's limit).
#include <gtest/gtest.h>

#include "common/infeasible_channels.h"
#include "common/minimality.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

// What the diagnosis found, for a failure to show: each family with whether it was proven
// needed and its bound, and whether a solve was cut short or failed.
std::string told(const diagnosis::Diagnosis& d) {
  std::string text;
  for (const auto& b : d.families) {
    text += diagnosis::family_name(b.family) + (b.proven ? " proven" : " unproven") + " (breach bound " +
            std::to_string(b.breach_bound) + "); ";
  }
  text += std::string(d.out_of_time ? "a solve was cut short" : "no solve was cut short") +
          (d.solver_failed ? ", the solver failed" : "") + ", " + std::to_string(d.seconds) + " s";
  return text;
}

class GeneratedInfeasibleChannel : public LoggedTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GeneratedInfeasibleChannel, DiagnosisIsMinimal) {
  const bench::InfeasibleChannel c = bench::infeasible_channels().at(GetParam());
  SCOPED_TRACE(c.name);
  const bench::GeneratedChannel& g = c.channel;
  const ChannelModel cm = build_channel_model(g.tv, g.brief, g.shows);
  diagnosis::DiagnosisOptions options{.limits = pinned.diagnosis};
  options.measure_least_changes = false;
  const diagnosis::Diagnosis d = diagnosis::find_blocking_rules(cm, g.brief.tvs_info.at(g.tv), g.shows, options);
  ASSERT_EQ(d.outcome, diagnosis::Diagnosis::Outcome::blocked);
  EXPECT_TRUE(d.minimal()) << "the diagnosis did not prove every family needed: " << told(d);
  for (const bench::Cause cause : c.causes) {
    EXPECT_TRUE(bench::names(d, cause)) << bench::cause_name(cause) << " is not named: " << told(d);
  }
  std::vector<diagnosis::Family> named;
  for (const auto& b : d.families) named.push_back(b.family);
  const bench::MinimalityCheck check = bench::check_minimality(cm, named, pinned.search);
  EXPECT_TRUE(check.sufficient) << "lifting the named families leaves no plan";
  ASSERT_EQ(check.each_needed.size(), named.size());
  for (std::size_t n = 0; n < named.size(); ++n) {
    EXPECT_TRUE(check.each_needed[n]) << diagnosis::family_name(named[n]) << " is not needed";
  }
}

std::string channel_name(const ::testing::TestParamInfo<std::size_t>& info) {
  static const std::vector<bench::InfeasibleChannel> channels = bench::infeasible_channels();
  return case_name(channels.at(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(BenchmarkShapes, GeneratedInfeasibleChannel,
                         ::testing::Range<std::size_t>(0, bench::infeasible_channel_count), channel_name);

}  // namespace
}  // namespace spotplan
