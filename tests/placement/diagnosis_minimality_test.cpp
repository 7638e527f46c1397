// Diagnoses of generated channels of the benchmark's shapes with causes planted, checked
// by solving: lifting every named family leaves a plan, lifting all but any one leaves
// none. The time limit is generous, so that a slow machine tests the method, not its
// speed (bench/diagnosis_bench measures that, with the default limit).
#include <gtest/gtest.h>

#include "common/infeasible_channels.h"
#include "common/minimality.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

class GeneratedInfeasibleChannel : public LoggedTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GeneratedInfeasibleChannel, DiagnosisIsMinimal) {
  const bench::InfeasibleChannel c = bench::infeasible_channels().at(GetParam());
  SCOPED_TRACE(c.name);
  const bench::GeneratedChannel& g = c.channel;
  const ChannelModel cm = build_channel_model(g.tv, g.brief, g.shows);
  diagnosis::DiagnosisOptions options;
  options.seconds = 120.0;
  options.measure_least_changes = false;
  const diagnosis::Diagnosis d = diagnosis::find_blocking_rules(cm, g.brief.tvs_info.at(g.tv), g.shows, options);
  ASSERT_EQ(d.outcome, diagnosis::Diagnosis::Outcome::blocked);
  EXPECT_TRUE(d.minimal()) << "the diagnosis did not prove every family needed";
  std::vector<diagnosis::Family> named;
  for (const auto& b : d.families) named.push_back(b.family);
  const bench::MinimalityCheck check = bench::check_minimality(cm, named, 120.0);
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
