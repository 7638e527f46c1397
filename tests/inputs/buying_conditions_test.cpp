#include <gtest/gtest.h>

#include "inputs/buying_conditions_reader.h"
#include "support/log_capture.h"
#include "support/xlsx_fixtures.h"

namespace spotplan {
namespace {

using testing::buying_cells;
using testing::config_with_groups;
using testing::error_message;
using testing::GroupColumn;
using testing::LogCapture;
using testing::SheetCells;

const char* const file = "buying_conditions.xlsx";

class BuyingTest : public ::testing::Test {
 protected:
  BuyingConditions read(int month = 5) const {
    const auto ws = cells_.to_memory(file);
    return extract_buying_conditions(ws, conf_, month);
  }
  std::string error(int month = 5) const {
    return error_message(log_, [&] { read(month); });
  }
  static std::vector<std::string> keys(const InsertionMap<std::string, BuyingValue>& map) {
    std::vector<std::string> result;
    for (const auto& [key, value] : map) result.push_back(key);
    return result;
  }

  LogCapture log_;
  SheetCells cells_ = buying_cells({{"Group A", 100, 150}, {"TV-3 Group", 80.5, 120}});
  Json conf_ = config_with_groups(Json{{"groupa", {"channel1"}}, {"tv3group", {"channel3"}}});
};

TEST_F(BuyingTest, ReadsEveryGroupUnderItsKey) {
  const BuyingConditions c = read();
  const std::vector<std::string> expected{"groupa", "tv3group"};
  EXPECT_EQ(keys(c.npt_prices), expected);
  EXPECT_EQ(keys(c.pt_prices), expected);
  EXPECT_EQ(keys(c.scoefs), expected);
  const BuyingValue& npt = c.npt_prices.at("tv3group");
  EXPECT_EQ(npt.value, Value{80.5});
  EXPECT_EQ(npt.row, 2);
  EXPECT_EQ(npt.col, 3);
  EXPECT_EQ(npt.place, file);
  EXPECT_EQ(c.pt_prices.at("groupa").value, Value{150.0});
  EXPECT_EQ(c.pt_prices.at("groupa").row, 3);
  const BuyingValue& scoef = c.scoefs.at("groupa");
  EXPECT_EQ(scoef.value, Value{1.05});
  EXPECT_EQ(scoef.row, 8);
  EXPECT_EQ(scoef.col, 2);
}

TEST_F(BuyingTest, MarchTakesItsCoefficientFromRowSix) {
  cells_.set(6, 2, 0.77);
  const BuyingConditions c = read(3);
  EXPECT_EQ(c.scoefs.at("groupa").value, Value{0.77});
  EXPECT_EQ(c.scoefs.at("groupa").row, 6);
}

TEST_F(BuyingTest, EveryMonthHasItsRow) {
  for (int month = 1; month <= 12; ++month) {
    const BuyingConditions c = read(month);
    EXPECT_EQ(c.scoefs.at("groupa").row, month + 3);
    EXPECT_EQ(c.scoefs.at("groupa").value, Value{1.0 + month / 100.0});
  }
}

TEST_F(BuyingTest, EmptyB1GivesThreeEmptyMaps) {
  cells_ = buying_cells({});
  const BuyingConditions c = read();
  EXPECT_TRUE(c.npt_prices.empty());
  EXPECT_TRUE(c.pt_prices.empty());
  EXPECT_TRUE(c.scoefs.empty());
}

TEST_F(BuyingTest, RightMostOfTwoEqualKeysWins) {
  cells_ = buying_cells({{"Group A", 100, 150}, {"TV-3 Group", 80, 120}, {"GROUP-A", 111, 166}});
  const BuyingConditions c = read();
  EXPECT_EQ(keys(c.npt_prices), (std::vector<std::string>{"groupa", "tv3group"}));
  EXPECT_EQ(c.npt_prices.at("groupa").value, Value{111.0});
  EXPECT_EQ(c.npt_prices.at("groupa").col, 4);
  EXPECT_EQ(c.pt_prices.at("groupa").value, Value{166.0});
  EXPECT_EQ(c.scoefs.at("groupa").col, 4);
}

TEST_F(BuyingTest, ColumnsAfterTheFirstGapAreNeverRead) {
  cells_.set(1, 5, "Undeclared group").set(2, 5, "junk");
  const BuyingConditions c = read();
  EXPECT_EQ(keys(c.npt_prices), (std::vector<std::string>{"groupa", "tv3group"}));
}

TEST_F(BuyingTest, ValuesArePassedOnUntested) {
  cells_.set(2, 2, "free").clear(3, 3);
  const BuyingConditions c = read();
  EXPECT_EQ(c.npt_prices.at("groupa").value, Value{"free"});
  EXPECT_TRUE(is_empty(c.pt_prices.at("tv3group").value));
}

TEST_F(BuyingTest, FormulaYieldsItsStoredResult) {
  cells_.set_formula(3, 2, "=2*75", 150.0);
  EXPECT_EQ(read().pt_prices.at("groupa").value, Value{150.0});
}

TEST_F(BuyingTest, UndeclaredGroupEndsTheRunShowingItsKeyCellAndANearName) {
  cells_ = buying_cells({{"Group A", 100, 150}, {"Group Z", 1, 2}, {"Group Y", 1, 2}});
  EXPECT_EQ(error(),
            "TV group groupz not recognized. File config.json does not hold information about this group. "
            "(buying_conditions.xlsx cell C1: the text \"Group Z\"; did you mean \"groupa\" in \"tv_groups\"?)");
  cells_ = buying_cells({{"Group A", 100, 150}, {"Sonne Medien", 1, 2}});
  EXPECT_EQ(error(),
            "TV group sonnemedien not recognized. File config.json does not hold information about this group. "
            "(buying_conditions.xlsx cell C1: the text \"Sonne Medien\")");
}

// Group keys are matched in normalised form, like channel keys.
TEST_F(BuyingTest, MemberNamesMayBeWrittenAsTheWorkbookWritesThem) {
  conf_ = config_with_groups(Json{{"Group A", {"channel1"}}, {"TV3-Group", {"channel3"}}});
  const BuyingConditions c = read();
  EXPECT_EQ(c.npt_prices.at("groupa").value, Value{100.0});
  EXPECT_EQ(c.npt_prices.count("tv3group"), 1u);
}

TEST_F(BuyingTest, NumericGroupNameIsReadInItsTextForm) {
  cells_ = buying_cells({{"Group A", 100, 150}});
  cells_.set(1, 3, std::int64_t{5}).set(2, 3, 1.0);
  EXPECT_EQ(error(),
            "TV group 5 not recognized. File config.json does not hold information about this group. "
            "(buying_conditions.xlsx cell C1: the number 5)");
}

TEST_F(BuyingTest, MissingTvGroupsIsAConfigurationFailure) {
  conf_.erase("tv_groups");
  EXPECT_EQ(error(), R"(config.json: member "tv_groups" is missing)");
}

struct LabelCase {
  const char* name;
  int row;
  Value value;
  std::string message;
};

class BuyingLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(BuyingLabelTest, WrongLabelEndsTheRun) {
  SheetCells cells = buying_cells({{"Undeclared", 1, 2}});
  cells.set(GetParam().row, 1, GetParam().value);
  const auto ws = cells.to_memory(file);
  LogCapture log;
  // The labels are tested before any group, so the undeclared group is never reported.
  EXPECT_EQ(error_message(log, [&] { extract_buying_conditions(ws, config_with_groups(Json::object()), 5); }),
            GetParam().message);
}

const std::string first_message = "In buying conditions cells A1, A2 and A3 must have values TV, NPT and PT";

// The fixed text, then the cell and what it holds.
INSTANTIATE_TEST_SUITE_P(
    Labels, BuyingLabelTest,
    ::testing::Values(
        LabelCase{"TrailingBlank", 1, "TV ", first_message + " (buying_conditions.xlsx cell A1: the text \"TV \")"},
        LabelCase{"LowerCase", 1, "tv", first_message + " (buying_conditions.xlsx cell A1: the text \"tv\")"},
        LabelCase{"NptEmpty", 2, Value{}, first_message + " (buying_conditions.xlsx cell A2: an empty cell)"},
        LabelCase{"PtNumber", 3, std::int64_t{0}, first_message + " (buying_conditions.xlsx cell A3: the number 0)"},
        LabelCase{"WrongA7", 7, "SCOEF 4",
                  "In buying conditions cell A7 must have value SCOEF4 (buying_conditions.xlsx cell A7: the text "
                  "\"SCOEF 4\")"},
        LabelCase{"WrongA4", 4, "scoef1",
                  "In buying conditions cell A4 must have value SCOEF1 (buying_conditions.xlsx cell A4: the text "
                  "\"scoef1\")"},
        LabelCase{"WrongA15", 15, "SCOEF13",
                  "In buying conditions cell A15 must have value SCOEF12 (buying_conditions.xlsx cell A15: the text "
                  "\"SCOEF13\")"},
        LabelCase{"A12Missing", 12, Value{},
                  "In buying conditions cell A12 must have value SCOEF9 (buying_conditions.xlsx cell A12: an empty "
                  "cell)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuyingLabels, FirstWrongLabelIsTheOneReported) {
  SheetCells cells = buying_cells({{"Group A", 1, 2}});
  cells.set(9, 1, "x").set(5, 1, "y");
  const auto ws = cells.to_memory(file);
  LogCapture log;
  EXPECT_EQ(error_message(log,
                          [&] {
                            extract_buying_conditions(ws, config_with_groups(Json{{"groupa", {}}}), 5);
                          }),
            "In buying conditions cell A5 must have value SCOEF2 (buying_conditions.xlsx cell A5: the text \"y\")");
}

struct NumberCase {
  const char* name;
  BuyingValue value;
  const char* what;
  const char* message;
  NumberRange range = amount_range;
};

class BuyingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(BuyingNumberTest, NonNumberOrOutOfRangeEndsTheRunNamingTheCell) {
  LogCapture log;
  EXPECT_EQ(error_message(log, [] { buying_number(GetParam().value, GetParam().what, "groupb", GetParam().range); }),
            GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BuyingNumberTest,
    ::testing::Values(NumberCase{"Text",
                                 {"abc", 3, 3, file},
                                 "PT price",
                                 R"(buying_conditions.xlsx cell C3: expected a number for the PT price of TV group )"
                                 R"("groupb", found the text "abc")"},
                      NumberCase{"Empty",
                                 {Value{}, 2, 4, file},
                                 "NPT price",
                                 R"(buying_conditions.xlsx cell D2: expected a number for the NPT price of TV group )"
                                 R"("groupb", found an empty cell)"},
                      NumberCase{"CommaDecimal",
                                 {"1,05", 8, 2, file},
                                 "seasonal coefficient",
                                 R"(buying_conditions.xlsx cell B8: expected a number for the seasonal coefficient )"
                                 R"(of TV group "groupb", found the text "1,05")"},
                      NumberCase{"AmbiguousThousands",
                                 {"1.200", 2, 3, file},
                                 "NPT price",
                                 R"(buying_conditions.xlsx cell C2: expected a number for the NPT price of TV group )"
                                 R"("groupb", found the text "1.200", which may mean 1.2 or 1200: enter the number )"
                                 R"(as a number, not as a text)"},
                      NumberCase{"OtherFileName",
                                 {Value{}, 2, 2, "prices.xlsx"},
                                 "NPT price",
                                 R"(prices.xlsx cell B2: expected a number for the NPT price of TV group "groupb", )"
                                 R"(found an empty cell)"},
                      NumberCase{"NegativePrice",
                                 {std::int64_t{-300}, 2, 3, file},
                                 "NPT price",
                                 R"(buying_conditions.xlsx cell C2: expected a number from 0 to 1000000000 for the )"
                                 R"(NPT price of TV group "groupb", found the number -300)"},
                      NumberCase{"HugePrice",
                                 {"1e12", 3, 2, file},
                                 "PT price",
                                 R"(buying_conditions.xlsx cell B3: expected a number for the PT price of TV group )"
                                 R"("groupb", found the text "1e12")"},
                      NumberCase{"PriceBeyondABillion",
                                 {1.5e9, 3, 2, file},
                                 "PT price",
                                 R"(buying_conditions.xlsx cell B3: expected a number from 0 to 1000000000 for the )"
                                 R"(PT price of TV group "groupb", found the number 1500000000.0)"},
                      NumberCase{"HugeCoefficient",
                                 {1e308, 7, 2, file},
                                 "seasonal coefficient",
                                 R"(buying_conditions.xlsx cell B7: expected a number from 0 to 1000 for the )"
                                 R"(seasonal coefficient of TV group "groupb", found the number 1e+308)",
                                 factor_range},
                      NumberCase{"NegativeCoefficient",
                                 {-0.5, 7, 2, file},
                                 "seasonal coefficient",
                                 R"(buying_conditions.xlsx cell B7: expected a number from 0 to 1000 for the )"
                                 R"(seasonal coefficient of TV group "groupb", found the number -0.5)",
                                 factor_range}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuyingNumber, NumbersAndNumberTextsPass) {
  const Number whole = buying_number({std::int64_t{120}, 2, 2, file}, "NPT price", "g", amount_range);
  EXPECT_EQ(whole.value, 120);
  EXPECT_TRUE(whole.is_whole);
  const Number real = buying_number({1.05, 8, 2, file}, "seasonal coefficient", "g", factor_range);
  EXPECT_EQ(real.value, 1.05);
  EXPECT_FALSE(real.is_whole);
  EXPECT_EQ(buying_number({" 12.5", 3, 2, file}, "PT price", "g", amount_range).value, 12.5);
  // Both ends of a range are allowed: a group may sell at price 0.
  EXPECT_EQ(buying_number({std::int64_t{0}, 2, 2, file}, "NPT price", "g", amount_range).value, 0);
  EXPECT_EQ(buying_number({1e9, 2, 2, file}, "NPT price", "g", amount_range).value, 1e9);
}

}  // namespace
}  // namespace spotplan
