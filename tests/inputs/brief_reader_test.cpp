#include "inputs/brief_reader.h"
#include "inputs/text.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/xlsx_fixtures.h"

namespace spotplan {
namespace {

using testing::brief_cells;
using testing::brief_col;
using testing::brief_layout;
using testing::brief_rows;
using testing::BriefRows;
using testing::BriefShape;
using testing::date_of;
using testing::date_time;
using testing::error_message;
using testing::LogCapture;
using testing::SheetCells;

class BriefTest : public ::testing::Test {
 protected:
  BriefInfo read() const {
    const auto ws = cells_.to_memory("brief.xlsx");
    return extract_brief(ws, layout_);
  }
  std::string error() const {
    return error_message(log_, [&] { read(); });
  }
  std::vector<std::string> keys(const BriefInfo& brief) const {
    std::vector<std::string> result;
    for (const auto& [key, tv] : brief.tvs_info) result.push_back(key);
    return result;
  }
  void set_channel(int index, const std::string& key, Value value) {
    cells_.set(rows_.first_channel + index, brief_col(key), std::move(value));
  }
  void set_week(int index, Value week, Value budget) {
    const int col = brief_col("weekly_grp_budgets_col") + 1 + index;
    cells_.set(rows_.day_part, col, std::move(week)).set(rows_.day_part + 1, col, std::move(budget));
  }
  void set_pt_share(Value value) { cells_.set(rows_.day_part + 1, brief_col("day_part_col") + 1, std::move(value)); }

  LogCapture log_;
  SheetCells cells_ = brief_cells();
  Json layout_ = brief_layout();
  BriefRows rows_ = brief_rows();
};

TEST_F(BriefTest, ReadsEveryRegionOfAWellFormedBrief) {
  const BriefInfo brief = read();
  EXPECT_EQ(brief.advertiser, Value{"Acme"});
  EXPECT_EQ(brief.brand, Value{"Fizz"});
  EXPECT_EQ(brief.campaign, Value{"Spring"});
  EXPECT_EQ(brief.start_date, date_of(2024, 5, 6));
  EXPECT_EQ(brief.end_date, date_of(2024, 5, 26));
  EXPECT_EQ(brief.budget_eur, Value{std::int64_t{100000}});
  EXPECT_EQ(brief.exch_rate, Value{1.08});

  ASSERT_EQ(brief.spots_info.size(), 2u);
  const SpotInfo& second = brief.spots_info[1];
  EXPECT_EQ(brief.spots_info[0].lab, "A");
  EXPECT_EQ(second.lab, "B");
  EXPECT_EQ(second.name, Value{"Spot 2"});
  EXPECT_EQ(second.duration.value, 20);
  EXPECT_TRUE(second.duration.is_whole);
  EXPECT_EQ(second.share.value, 0.5);
  EXPECT_FALSE(second.share.is_whole);
  EXPECT_EQ(second.spot_start_date, date_of(2024, 5, 6));
  EXPECT_EQ(second.spot_end_date, date_of(2024, 5, 26));

  EXPECT_EQ(keys(brief), (std::vector<std::string>{"channel1", "channel2", "channel3"}));
  const TVInfo& tv = brief.tvs_info.at("channel2");
  EXPECT_EQ(tv.name, "channel2");
  EXPECT_EQ(tv.brief_name, "Channel 2");  // as the brief writes it, for the report
  EXPECT_EQ(tv.client_budget_eur.value, 20000);
  EXPECT_TRUE(tv.client_budget_eur.is_whole);
  EXPECT_EQ(tv.share, Value{0.3});
  EXPECT_EQ(tv.cpp_selling_eur.value, 13.5);
  EXPECT_EQ(tv.scoef_selling.value, 1.1);
  EXPECT_EQ(tv.pcoef, Value{std::int64_t{1}});
  ASSERT_TRUE(tv.target_grp);
  EXPECT_EQ(tv.target_grp->value, 101);
  EXPECT_EQ(tv.target_sov, Value{0.2});
  EXPECT_EQ(tv.target_aff.value, 1.2);
  EXPECT_EQ(tv.target_trp, Value{std::int64_t{120}});
  EXPECT_FALSE(tv.pause_start);
  EXPECT_FALSE(tv.pause_end);
  ASSERT_TRUE(tv.tvc_scaling);
  EXPECT_EQ(tv.tvc_scaling->value, 0.8);
  EXPECT_EQ(tv.cpp_buying_npt_eur.value, 0);
  EXPECT_EQ(tv.cpp_buying_pt_eur.value, 0);
  EXPECT_EQ(tv.scoef_buying.value, 1);

  const std::vector<std::pair<const std::int64_t, double>> weeks(brief.week_budgets_share.begin(),
                                                                 brief.week_budgets_share.end());
  ASSERT_EQ(weeks.size(), 3u);
  EXPECT_EQ(weeks[0].first, 19);
  EXPECT_DOUBLE_EQ(weeks[0].second, 0.3);
  EXPECT_EQ(weeks[1].first, 20);
  EXPECT_DOUBLE_EQ(weeks[1].second, 0.5);
  EXPECT_EQ(weeks[2].first, 21);
  EXPECT_DOUBLE_EQ(weeks[2].second, 0.2);

  EXPECT_EQ(brief.pt_share.value, 0.4);
  EXPECT_EQ(brief.max_same_show_in_3_days, 2);
  EXPECT_TRUE(log_.warnings().empty());
}

TEST_F(BriefTest, EmptySpotListStillReadsTheRestOfTheBrief) {
  cells_.clear(rows_.first_spot, brief_col("spots_info_name_col"));
  // The second spot stands below the gap and is never read.
  const BriefInfo brief = read();
  EXPECT_TRUE(brief.spots_info.empty());
  EXPECT_EQ(brief.tvs_info.size(), 3u);
  EXPECT_EQ(brief.week_budgets_share.size(), 3u);
  EXPECT_EQ(brief.max_same_show_in_3_days, 2);
}

TEST_F(BriefTest, ChannelHeaderSearchStartsOnTheRowThatEndsTheSpots) {
  // Spot names in column A, so that the header can stand in column B of the row whose
  // empty name cell ends the spots.
  layout_["spots_info_name_col"] = 1;
  cells_.clear(9, 2).clear(10, 2).set(9, 1, "Spot 1").set(9, 4, 1.0).set(10, 2, "TV channel");
  const BriefInfo brief = read();
  ASSERT_EQ(brief.spots_info.size(), 1u);
  EXPECT_EQ(brief.spots_info[0].name, Value{"Spot 1"});
  // The channel rows now begin on row 11: the blank row, then the old header row.
  EXPECT_EQ(log_.warnings(),
            (std::vector<std::string>{"Empty TV name in brief at row 11 (brief.xlsx cell B11: an empty cell)",
                                      "TV budget for tvchannel is not positive so skipping it. (brief.xlsx cell D12: "
                                      "an empty cell)"}));
  EXPECT_EQ(brief.tvs_info.size(), 3u);
}

TEST_F(BriefTest, SpotBelowAGapIsNotRead) {
  SheetCells& c = cells_;
  c.clear(10, brief_col("spots_info_name_col"));
  c.set(11, brief_col("spots_info_name_col"), "Late spot").set(11, brief_col("spots_info_duration_col"), "junk");
  const BriefInfo brief = read();
  ASSERT_EQ(brief.spots_info.size(), 1u);
  EXPECT_EQ(brief.spots_info[0].name, Value{"Spot 1"});
}

TEST_F(BriefTest, BlankChannelRowsWarnWithTheirRowAndDoNotEndTheTable) {
  set_channel(0, "tv_info_name_col", Value{});
  set_channel(1, "tv_info_name_col", "");
  const BriefInfo brief = read();
  EXPECT_EQ(keys(brief), std::vector<std::string>{"channel3"});
  EXPECT_EQ(log_.warnings(),
            (std::vector<std::string>{"Empty TV name in brief at row 13 (brief.xlsx cell B13: an empty cell)",
                                      "Empty TV name in brief at row 14 (brief.xlsx cell B14: the text \"\")"}));
}

TEST_F(BriefTest, PackageChannelIsSkippedWithoutCheckingItsCells) {
  set_channel(1, "tv_info_cpp_selling_eur_col", "package");
  set_channel(1, "tv_info_aff_col", "n/a");
  set_channel(1, "tv_info_pause_start_date_col", "soon");
  const BriefInfo brief = read();
  EXPECT_EQ(keys(brief), (std::vector<std::string>{"channel1", "channel3"}));
  EXPECT_EQ(log_.warnings(), std::vector<std::string>{"Skipping channel2 because it is package based -- not supported "
                                                      "at the moment (brief.xlsx cell C14: the text \"package\")"});
}

TEST_F(BriefTest, PackageIsMatchedExactly) {
  set_channel(1, "tv_info_cpp_selling_eur_col", "Package");
  EXPECT_EQ(error(),
            R"(brief.xlsx cell C14: expected a number for cpp_selling_eur of tv channel2, found the text "Package")");
  EXPECT_TRUE(log_.warnings().empty());
}

TEST_F(BriefTest, ChannelsWithoutPositiveBudgetAreSkipped) {
  set_channel(0, "tv_info_budget_eur_col", std::int64_t{0});
  set_channel(1, "tv_info_budget_eur_col", -5.5);
  set_channel(2, "tv_info_budget_eur_col", Value{});
  set_channel(2, "tv_info_cpp_selling_eur_col", "not checked");
  const BriefInfo brief = read();
  EXPECT_TRUE(brief.tvs_info.empty());
  EXPECT_EQ(log_.warnings(),
            (std::vector<std::string>{
                "TV budget for channel1 is not positive so skipping it. (brief.xlsx cell D13: the number 0)",
                "TV budget for channel2 is not positive so skipping it. (brief.xlsx cell D14: the number -5.5)",
                "TV budget for channel3 is not positive so skipping it. (brief.xlsx cell D15: an empty cell)"}));
}

// Zero is a price, a share or a coefficient like any other; the upper ends are the largest
// sizes allowed.
TEST_F(BriefTest, NumbersAtTheEndsOfTheirRangesAreRead) {
  cells_.set(rows_.first_spot, brief_col("spots_info_duration_col"), std::int64_t{3600});
  cells_.set(rows_.first_spot, brief_col("spots_info_share_col"), std::int64_t{0});
  set_channel(0, "tv_info_budget_eur_col", 1e9);
  set_channel(0, "tv_info_cpp_selling_eur_col", std::int64_t{0});
  set_channel(0, "tv_info_scoef_selling_col", std::int64_t{1000});
  set_channel(0, "tv_info_grp_col", 0.0);
  set_channel(0, "tv_info_aff_col", std::int64_t{0});
  set_channel(0, "tv_info_tvc_scaling_col", 1000.0);
  set_week(0, std::int64_t{19}, std::int64_t{0});
  const BriefInfo brief = read();
  EXPECT_EQ(brief.spots_info.at(0).duration.value, 3600);
  EXPECT_EQ(brief.spots_info[0].share.value, 0);
  const TVInfo& tv = brief.tvs_info.at("channel1");
  EXPECT_EQ(tv.client_budget_eur.value, 1e9);
  EXPECT_EQ(tv.cpp_selling_eur.value, 0);
  EXPECT_EQ(tv.scoef_selling.value, 1000);
  EXPECT_EQ(tv.target_grp->value, 0);
  EXPECT_EQ(tv.target_aff.value, 0);
  EXPECT_EQ(tv.tvc_scaling->value, 1000);
  EXPECT_EQ(brief.week_budgets_share.at(19), 0.0);
}

TEST_F(BriefTest, SameKeyReplacesTheRecordAndKeepsItsFirstPlace) {
  set_channel(2, "tv_info_name_col", "CHANNEL-1");
  set_channel(2, "tv_info_cpp_selling_eur_col", 99.0);
  const BriefInfo brief = read();
  EXPECT_EQ(keys(brief), (std::vector<std::string>{"channel1", "channel2"}));
  EXPECT_EQ(brief.tvs_info.at("channel1").cpp_selling_eur.value, 99.0);
  EXPECT_EQ(brief.tvs_info.at("channel1").client_budget_eur.value, 30000);
  EXPECT_EQ(brief.tvs_info.at("channel1").brief_name, "CHANNEL-1");  // the later row's name too
}

TEST_F(BriefTest, TextsHoldingPlainNumbersAreNumbers) {
  set_channel(0, "tv_info_cpp_selling_eur_col", " 12.5 ");
  set_channel(0, "tv_info_budget_eur_col", "5000");
  set_channel(0, "tv_info_grp_col", Value{});
  cells_.set(rows_.first_spot, brief_col("spots_info_duration_col"), "30");
  set_week(0, "19", "30");
  set_pt_share("0.25");
  cells_.set(rows_.params, brief_col("tv_show_params_col") + 1, "3");
  const BriefInfo brief = read();
  const TVInfo& tv = brief.tvs_info.at("channel1");
  EXPECT_EQ(tv.cpp_selling_eur.value, 12.5);
  EXPECT_FALSE(tv.cpp_selling_eur.is_whole);
  EXPECT_EQ(tv.client_budget_eur.value, 5000);
  EXPECT_TRUE(tv.client_budget_eur.is_whole);
  EXPECT_FALSE(tv.target_grp);
  EXPECT_EQ(brief.spots_info[0].duration.value, 30);
  EXPECT_TRUE(brief.spots_info[0].duration.is_whole);
  EXPECT_DOUBLE_EQ(brief.week_budgets_share.at(19), 0.3);
  EXPECT_EQ(brief.pt_share.value, 0.25);
  EXPECT_EQ(brief.max_same_show_in_3_days, 3);
}

TEST_F(BriefTest, DatesDropTheTimeOfDayAndPausesKeepIt) {
  cells_.set(4, 3, date_time(2024, 5, 6, 9, 30));
  cells_.clear(5, 3);
  set_channel(0, "tv_info_pause_start_date_col", date_time(2024, 5, 10));
  set_channel(1, "tv_info_pause_end_date_col", date_time(2024, 5, 16, 12));
  const BriefInfo brief = read();
  EXPECT_EQ(brief.start_date, date_of(2024, 5, 6));
  EXPECT_FALSE(brief.end_date);
  EXPECT_EQ(brief.tvs_info.at("channel1").pause_start, date_time(2024, 5, 10));
  EXPECT_FALSE(brief.tvs_info.at("channel1").pause_end);
  EXPECT_EQ(brief.tvs_info.at("channel2").pause_end, date_time(2024, 5, 16, 12));
}

TEST_F(BriefTest, EmptyFixedCellsAreLeftToTheDriver) {
  cells_.clear(1, 3).clear(2, 3).clear(3, 3).clear(4, 3);
  const BriefInfo brief = read();
  EXPECT_TRUE(is_empty(brief.advertiser));
  EXPECT_TRUE(is_empty(brief.brand));
  EXPECT_TRUE(is_empty(brief.campaign));
  EXPECT_FALSE(brief.start_date);
}

TEST_F(BriefTest, LengthRuleIsOptionalWhenNoSpotIsShorterThan30Seconds) {
  cells_.set(10, brief_col("spots_info_duration_col"), std::int64_t{45});
  set_channel(0, "tv_info_tvc_scaling_col", Value{});
  set_channel(1, "tv_info_tvc_scaling_col", "n/a");
  const BriefInfo brief = read();
  EXPECT_FALSE(brief.tvs_info.at("channel1").tvc_scaling);
  EXPECT_FALSE(brief.tvs_info.at("channel2").tvc_scaling);
  EXPECT_EQ(brief.tvs_info.at("channel3").tvc_scaling->value, 0.8);
}

TEST_F(BriefTest, WeeklyBudgetsGiveSharesInColumnOrder) {
  set_week(0, std::int64_t{22}, std::int64_t{30});
  set_week(1, std::int64_t{20}, 10.0);
  cells_.clear(rows_.day_part, brief_col("weekly_grp_budgets_col") + 3);
  const BriefInfo brief = read();
  const std::vector<std::pair<const std::int64_t, double>> weeks(brief.week_budgets_share.begin(),
                                                                 brief.week_budgets_share.end());
  ASSERT_EQ(weeks.size(), 2u);
  EXPECT_EQ(weeks[0].first, 22);
  EXPECT_DOUBLE_EQ(weeks[0].second, 0.75);
  EXPECT_EQ(weeks[1].first, 20);
  EXPECT_DOUBLE_EQ(weeks[1].second, 0.25);
}

TEST_F(BriefTest, RepeatedWeekKeepsTheLaterBudgetWhileBothCount) {
  set_week(2, std::int64_t{19}, std::int64_t{20});
  const BriefInfo brief = read();
  ASSERT_EQ(brief.week_budgets_share.size(), 2u);
  EXPECT_EQ(brief.week_budgets_share.begin()->first, 19);
  EXPECT_DOUBLE_EQ(brief.week_budgets_share.at(19), 0.2);
  EXPECT_DOUBLE_EQ(brief.week_budgets_share.at(20), 0.5);
}

TEST_F(BriefTest, SingleWeekHasTheWholeShare) {
  cells_.clear(rows_.day_part, brief_col("weekly_grp_budgets_col") + 2);
  const BriefInfo brief = read();
  ASSERT_EQ(brief.week_budgets_share.size(), 1u);
  EXPECT_EQ(brief.week_budgets_share.at(19), 1.0);
}

TEST_F(BriefTest, WeeksStopAtTheFirstEmptyNumberAndAfterNineColumns) {
  for (int i = 0; i < 10; ++i) set_week(i, std::int64_t{10 + i}, std::int64_t{1});
  set_week(10, "never read", "never read");
  BriefInfo brief = read();
  ASSERT_EQ(brief.week_budgets_share.size(), 9u);
  EXPECT_EQ(brief.week_budgets_share.count(19), 0u);
  EXPECT_DOUBLE_EQ(brief.week_budgets_share.at(18), 1.0 / 9);

  cells_.clear(rows_.day_part, brief_col("weekly_grp_budgets_col") + 4);
  brief = read();
  EXPECT_EQ(brief.week_budgets_share.size(), 3u);
}

TEST_F(BriefTest, WeekColumnsEndAtTheLastColumnOfAWorksheet) {
  layout_["weekly_grp_budgets_col"] = 16382;
  cells_.set(rows_.day_part, 16382, "ISO week");
  for (int col = 16383; col <= 16386; ++col) {
    cells_.set(rows_.day_part, col, std::int64_t{col - 16383 + 30}).set(rows_.day_part + 1, col, std::int64_t{1});
  }
  const BriefInfo brief = read();
  EXPECT_EQ(brief.week_budgets_share.size(), 2u);
  EXPECT_EQ(brief.week_budgets_share.at(31), 0.5);
}

TEST_F(BriefTest, WeekNumbersLoseTheirFraction) {
  set_week(0, 23.0, std::int64_t{30});
  set_week(1, 24.7, std::int64_t{50});
  const BriefInfo brief = read();
  EXPECT_EQ(brief.week_budgets_share.count(23), 1u);
  EXPECT_EQ(brief.week_budgets_share.count(24), 1u);
}

class PrimeTimeShareTest : public BriefTest, public ::testing::WithParamInterface<Value> {};

TEST_P(PrimeTimeShareTest, BoundsAreAccepted) {
  set_pt_share(GetParam());
  EXPECT_EQ(read().pt_share.value, number_of(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Bounds, PrimeTimeShareTest,
                         ::testing::Values(Value{std::int64_t{0}}, Value{std::int64_t{1}}, Value{0.0}, Value{1.0}));

TEST_F(BriefTest, PrimeTimeShareOutsideZeroToOneEndsTheRun) {
  for (const Value& share : {Value{1.2}, Value{-0.1}, Value{std::int64_t{2}}}) {
    set_pt_share(share);
    EXPECT_EQ(error(), "PT should be positive and smaller than 1 (100%) (brief.xlsx cell C19: the number " +
                           text_form(share) + ")");
  }
}

TEST_F(BriefTest, PrimeTimeErrorComesBeforeTheMandatoryFieldsAreLookedAt) {
  cells_.clear(1, 3);
  set_pt_share(1.5);
  EXPECT_EQ(error(), "PT should be positive and smaller than 1 (100%) (brief.xlsx cell C19: the number 1.5)");
}

TEST_F(BriefTest, MaxAiringsParameterMayStandOnTheDayPartHeaderRow) {
  layout_["tv_show_params_col"] = 12;
  cells_.set(rows_.day_part, 12, "Max same show in 3 days").set(rows_.day_part, 13, 4.0);
  EXPECT_EQ(read().max_same_show_in_3_days, 4);
}

TEST_F(BriefTest, FormulaResultsAreReadAsValues) {
  cells_.set_formula(rows_.first_channel, brief_col("tv_info_budget_eur_col"), "=2*5000", std::int64_t{10000});
  EXPECT_EQ(read().tvs_info.at("channel1").client_budget_eur.value, 10000);
}

TEST_F(BriefTest, LargeBriefIsReadWhole) {
  const BriefShape shape{4, 40, 9};
  cells_ = brief_cells(shape);
  const BriefInfo brief = read();
  EXPECT_EQ(brief.spots_info.size(), 4u);
  EXPECT_EQ(brief.tvs_info.size(), 40u);
  EXPECT_EQ(brief.week_budgets_share.size(), 9u);
  EXPECT_EQ(brief.tvs_info.at("channel40").client_budget_eur.value, 400000);
}

}  // namespace
}  // namespace spotplan
