#include "placement/prices.h"

#include <gtest/gtest.h>

#include "test_channel.h"

namespace spotplan {
namespace {

struct LengthCase {
  std::optional<double> tvc_scaling;
  double duration;
  double expected_factor;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << "scaling " << c.tvc_scaling.value_or(0) << ", " << c.duration << " s";
}

class LengthFactor : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthFactor, FollowsTheChannelsScalingRule) {
  const LengthCase& c = GetParam();
  TVInfo tv;
  if (c.tvc_scaling) tv.tvc_scaling = Number(*c.tvc_scaling);
  SpotInfo spot;
  spot.duration = c.duration;
  EXPECT_DOUBLE_EQ(reduce_coef("tva", tv, spot), c.expected_factor)
      << "scaling " << c.tvc_scaling.value_or(-1) << ", " << c.duration << " s";
}

INSTANTIATE_TEST_SUITE_P(Rules, LengthFactor,
                         ::testing::Values(LengthCase{1.0, 15, 0.5}, LengthCase{1.0, 20, 2.0 / 3.0},
                                           LengthCase{1.0, 30, 1.0}, LengthCase{1.0, 45, 1.5}, LengthCase{0.7, 15, 0.7},
                                           LengthCase{0.7, 29, 0.7}, LengthCase{0.7, 30, 1.0}, LengthCase{0.7, 45, 1.0},
                                           LengthCase{0.7, 60, 1.0}, LengthCase{std::nullopt, 60, 1.0}),
                         [](const auto& info) {
                           return testing::case_name("scaling " + std::to_string(info.param.tvc_scaling.value_or(0)) +
                                                     " " + std::to_string(static_cast<int>(info.param.duration)) + "s");
                         });

class Prices : public testing::LoggedTest {};

TEST_F(Prices, MultiplyChannelAndShowFactorsWithTheLengthFactor) {
  TVInfo tv;
  tv.tvc_scaling = Number(1.0);
  tv.cpp_selling_eur = 200.0;
  tv.scoef_selling = 1.1;
  tv.cpp_buying_pt_eur = 150.0;
  tv.cpp_buying_npt_eur = 90.0;
  tv.scoef_buying = 0.9;
  std::vector<SpotInfo> spots(2);
  spots[0].duration = 30.0;
  spots[1].duration = 15.0;
  std::vector<ShowInfo> shows(3);
  shows[0].pt = true;
  shows[1].pt = false;
  shows[2].pt = std::nullopt;  // bought as non-prime time
  for (ShowInfo& show : shows) {
    show.k2_coef = 1.2;
    show.k3_coef = 0.8;
    show.cpp_coef = 2.5;
  }
  const PriceMatrix sell = show_spot_selling_prices("tva", tv, spots, shows);
  const PriceMatrix buy = show_spot_buying_prices("tva", tv, spots, shows);
  ASSERT_EQ(sell.size(), 3u);
  ASSERT_EQ(sell[0].size(), 2u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(sell[i][0], 200.0 * 1.1 * 1.2 * 0.8 * 2.5);
    EXPECT_DOUBLE_EQ(sell[i][1], 0.5 * 200.0 * 1.1 * 1.2 * 0.8 * 2.5);
  }
  EXPECT_DOUBLE_EQ(buy[0][0], 150.0 * 0.9 * 1.2 * 0.8 * 2.5);
  EXPECT_DOUBLE_EQ(buy[0][1], 0.5 * 150.0 * 0.9 * 1.2 * 0.8 * 2.5);
  EXPECT_DOUBLE_EQ(buy[1][0], 90.0 * 0.9 * 1.2 * 0.8 * 2.5);
  EXPECT_DOUBLE_EQ(buy[2][0], 90.0 * 0.9 * 1.2 * 0.8 * 2.5);
  EXPECT_DOUBLE_EQ(buy[2][1], 0.5 * 90.0 * 0.9 * 1.2 * 0.8 * 2.5);
}

TEST_F(Prices, ShortSpotWithoutScalingEndsTheRunWithAMessage) {
  TVInfo tv;
  SpotInfo spot;
  spot.lab = "B";
  spot.duration = 15.0;
  EXPECT_THROW(reduce_coef("tva", tv, spot), RunAborted);
  EXPECT_NE(log_text().find("Error: TV tva has no tvc_scaling"), std::string::npos) << log_text();
}

}  // namespace
}  // namespace spotplan
