// Briefs that cannot be planned: each case changes one thing of a well-formed brief and
// expects the message that ends the run.
#include <gtest/gtest.h>

#include <functional>

#include "inputs/brief_reader.h"
#include "inputs/text.h"
#include "support/log_capture.h"
#include "support/xlsx_fixtures.h"

namespace spotplan {
namespace {

using testing::brief_cells;
using testing::brief_col;
using testing::brief_layout;
using testing::brief_rows;
using testing::date_time;
using testing::error_message;
using testing::LogCapture;
using testing::SheetCells;

// Rows of the default brief: spots 9-10, header 12, channels 13-15, end 16, day part 18,
// prime-time share and budgets 19, parameter 21.
const testing::BriefRows rows = brief_rows();

struct BadBrief {
  const char* name;
  std::function<void(SheetCells&, Json&)> change;
  const char* message;
};

void set_channel(SheetCells& c, int index, const std::string& key, Value v) {
  c.set(rows.first_channel + index, brief_col(key), std::move(v));
}
void set_spot(SheetCells& c, int index, const std::string& key, Value v) {
  c.set(rows.first_spot + index, brief_col(key), std::move(v));
}
int week_col(int index) { return brief_col("weekly_grp_budgets_col") + 1 + index; }

class BadBriefTest : public ::testing::TestWithParam<BadBrief> {};

TEST_P(BadBriefTest, EndsTheRunNamingCellFieldAndFoundValue) {
  SheetCells cells = brief_cells();
  Json layout = brief_layout();
  GetParam().change(cells, layout);
  const auto ws = cells.to_memory("brief.xlsx");
  LogCapture log;
  EXPECT_EQ(error_message(log, [&] { extract_brief(ws, layout); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, BadBriefTest,
    ::testing::Values(BadBrief{"NoChannelHeader", [](SheetCells& c, Json&) { c.set(rows.header, 2, "TV Channel"); },
                               R"(brief.xlsx: no cell equal to "TV channel" in column B from row 11 down)"},
                      BadBrief{"NoEndRow", [](SheetCells& c, Json&) { c.set(rows.end, 2, "Total "); },
                               R"(brief.xlsx: no cell equal to "Total" in column B from row 13 down)"},
                      BadBrief{"NoDayPartHeader", [](SheetCells&, Json& l) { l["day_part_row_header"] = "Dayparts"; },
                               R"(brief.xlsx: no cell equal to "Dayparts" in column B from row 16 down)"},
                      BadBrief{
                          "NoMaxAiringsParameter",
                          [](SheetCells& c, Json&) { c.clear(rows.params, brief_col("tv_show_params_col")); },
                          R"(brief.xlsx: no cell equal to "Max same show in 3 days" in column B from row 18 down)"},
                      BadBrief{"MarkerInAnotherColumn", [](SheetCells&, Json& l) { l["tv_info_name_col"] = 28; },
                               R"(brief.xlsx: no cell equal to "TV channel" in column AB from row 11 down)"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Spots, BadBriefTest,
    ::testing::Values(
        BadBrief{"MoreSpotRowsThanLabels", [](SheetCells&, Json& l) { l["spot_labels"] = Json::array({"A"}); },
                 R"(brief.xlsx cell B10: no label for spot "Spot 2": member "brief"."spot_labels" of config.json )"
                 R"(holds 1 label)"},
        BadBrief{"NoLabelsAtAll", [](SheetCells&, Json& l) { l["spot_labels"] = Json::array(); },
                 R"(brief.xlsx cell B9: no label for spot "Spot 1": member "brief"."spot_labels" of config.json )"
                 R"(holds 0 labels)"},
        BadBrief{"DurationText", [](SheetCells& c, Json&) { set_spot(c, 0, "spots_info_duration_col", "30s"); },
                 R"(brief.xlsx cell C9: expected a number for duration of spot "Spot 1", found the text "30s")"},
        BadBrief{"DurationEmpty", [](SheetCells& c, Json&) { set_spot(c, 1, "spots_info_duration_col", Value{}); },
                 R"(brief.xlsx cell C10: expected a number for duration of spot "Spot 2", found an empty cell)"},
        BadBrief{"ShareEmpty", [](SheetCells& c, Json&) { set_spot(c, 1, "spots_info_share_col", Value{}); },
                 R"(brief.xlsx cell D10: expected a number for share of spot "Spot 2", found an empty cell)"},
        BadBrief{"StartDateEmpty", [](SheetCells& c, Json&) { set_spot(c, 0, "spots_info_start_date_col", Value{}); },
                 R"(brief.xlsx cell E9: expected a date-time for spot_start_date of spot "Spot 1", found an empty )"
                 R"(cell)"},
        BadBrief{"EndDateText", [](SheetCells& c, Json&) { set_spot(c, 1, "spots_info_end_date_col", "2024-05-26"); },
                 R"(brief.xlsx cell F10: expected a date-time for spot_end_date of spot "Spot 2", found the text )"
                 R"("2024-05-26")"},
        BadBrief{"EndDateNumber",
                 [](SheetCells& c, Json&) { set_spot(c, 1, "spots_info_end_date_col", std::int64_t{45438}); },
                 R"(brief.xlsx cell F10: expected a date-time for spot_end_date of spot "Spot 2", found the number )"
                 R"(45438)"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    FixedCells, BadBriefTest,
    ::testing::Values(BadBrief{"StartDateText", [](SheetCells& c, Json&) { c.set(4, 3, "6 May"); },
                               R"(brief.xlsx cell C4: expected a date-time or an empty cell for start_date, found )"
                               R"(the text "6 May")"},
                      BadBrief{"EndDateNumber", [](SheetCells& c, Json&) { c.set(5, 3, 45438.5); },
                               R"(brief.xlsx cell C5: expected a date-time or an empty cell for end_date, found )"
                               R"(the number 45438.5)"},
                      BadBrief{"EndDateTimeOfDay", [](SheetCells& c, Json&) { c.set(5, 3, TimeOfDay{}); },
                               R"(brief.xlsx cell C5: expected a date-time or an empty cell for end_date, found )"
                               R"(the time of day 00:00:00)"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Channels, BadBriefTest,
    ::testing::Values(
        BadBrief{"BudgetText", [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_budget_eur_col", "lots"); },
                 R"(brief.xlsx cell D13: expected a number or an empty cell for client_budget_eur of tv channel1, )"
                 R"(found the text "lots")"},
        BadBrief{"BudgetEmptyText", [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_budget_eur_col", ""); },
                 R"(brief.xlsx cell D13: expected a number or an empty cell for client_budget_eur of tv channel1, )"
                 R"(found the text "")"},
        BadBrief{"BudgetDate",
                 [](SheetCells& c, Json&) { set_channel(c, 2, "tv_info_budget_eur_col", date_time(2024, 5, 1)); },
                 R"(brief.xlsx cell D15: expected a number or an empty cell for client_budget_eur of tv channel3, )"
                 R"(found the date-time 2024-05-01 00:00:00)"},
        BadBrief{"SellingPriceWithComma",
                 [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_cpp_selling_eur_col", "12,5"); },
                 R"(brief.xlsx cell C13: expected a number for cpp_selling_eur of tv channel1, found the text "12,5")"},
        BadBrief{"SeasonalCoefficientEmpty",
                 [](SheetCells& c, Json&) { set_channel(c, 1, "tv_info_scoef_selling_col", Value{}); },
                 R"(brief.xlsx cell F14: expected a number for scoef_selling of tv channel2, found an empty cell)"},
        BadBrief{"AffinityText", [](SheetCells& c, Json&) { set_channel(c, 2, "tv_info_aff_col", "high"); },
                 R"(brief.xlsx cell J15: expected a number for target_aff of tv channel3, found the text "high")"},
        BadBrief{"GrpTargetText", [](SheetCells& c, Json&) { set_channel(c, 1, "tv_info_grp_col", "n/a"); },
                 R"(brief.xlsx cell H14: expected a number or an empty cell for target_grp of tv channel2, found )"
                 R"(the text "n/a")"},
        BadBrief{"LengthRuleMissingForShortSpot",
                 [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_tvc_scaling_col", Value{}); },
                 R"(brief.xlsx cell N13: expected a number for tvc_scaling of tv channel1 (spot "Spot 2" is shorter )"
                 R"(than 30 seconds), found an empty cell)"},
        BadBrief{"PauseStartText",
                 [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_pause_start_date_col", "10 May"); },
                 R"(brief.xlsx cell L13: expected a date-time or an empty cell for pause_start of tv channel1, found )"
                 R"(the text "10 May")"},
        BadBrief{"PauseEndNumber", [](SheetCells& c, Json&) { set_channel(c, 1, "tv_info_pause_end_date_col", 3.5); },
                 R"(brief.xlsx cell M14: expected a date-time or an empty cell for pause_end of tv channel2, found )"
                 R"(the number 3.5)"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    DayPartBlock, BadBriefTest,
    ::testing::Values(
        BadBrief{"IsoWeekMissing", [](SheetCells& c, Json&) { c.set(rows.day_part, 5, "ISO Week"); },
                 R"(brief.xlsx cell E18: expected the text "ISO week" for the weekly GRP budgets on the day-part )"
                 R"(header row, found the text "ISO Week")"},
        BadBrief{"NoWeekNumber", [](SheetCells& c, Json&) { c.clear(rows.day_part, week_col(0)); },
                 R"(brief.xlsx cell F18: expected an ISO week number for the first week right of "ISO week", found )"
                 R"(an empty cell)"},
        BadBrief{"WeekNumberText", [](SheetCells& c, Json&) { c.set(rows.day_part, week_col(0), "W19"); },
                 R"(brief.xlsx cell F18: expected a whole number for the ISO week number, found the text "W19")"},
        BadBrief{"WeekNumberDecimalText", [](SheetCells& c, Json&) { c.set(rows.day_part, week_col(1), "20.0"); },
                 R"(brief.xlsx cell G18: expected a whole number for the ISO week number, found the text "20.0")"},
        BadBrief{"WeekNumberDate",
                 [](SheetCells& c, Json&) { c.set(rows.day_part, week_col(2), date_time(2024, 5, 20)); },
                 R"(brief.xlsx cell H18: expected a whole number for the ISO week number, found the date-time )"
                 R"(2024-05-20 00:00:00)"},
        BadBrief{"GrpBudgetEmpty", [](SheetCells& c, Json&) { c.clear(rows.day_part + 1, week_col(1)); },
                 R"(brief.xlsx cell G19: expected a number for the GRP budget of ISO week 20, found an empty cell)"},
        BadBrief{"GrpBudgetText", [](SheetCells& c, Json&) { c.set(rows.day_part + 1, week_col(2), "lots"); },
                 R"(brief.xlsx cell H19: expected a number for the GRP budget of ISO week 21, found the text "lots")"},
        BadBrief{"GrpBudgetsAddUpToZero",
                 [](SheetCells& c, Json&) {
                   c.set(rows.day_part + 1, week_col(0), std::int64_t{0});
                   c.set(rows.day_part + 1, week_col(1), 0.0);
                   c.set(rows.day_part + 1, week_col(2), "0");
                 },
                 R"(brief.xlsx cells F19 to H19: the weekly GRP budgets add up to 0)"},
        BadBrief{"PrimeTimeShareText", [](SheetCells& c, Json&) { c.set(rows.day_part + 1, 3, "40%"); },
                 R"(brief.xlsx cell C19: expected a number for the prime-time share pt_share, found the text "40%")"},
        BadBrief{"PrimeTimeShareEmpty", [](SheetCells& c, Json&) { c.clear(rows.day_part + 1, 3); },
                 R"(brief.xlsx cell C19: expected a number for the prime-time share pt_share, found an empty cell)"},
        BadBrief{"MaxAiringsFraction", [](SheetCells& c, Json&) { c.set(rows.params, 3, 2.5); },
                 R"(brief.xlsx cell C21: expected a whole number for max_same_show_in_3_days, found the number 2.5)"},
        BadBrief{"MaxAiringsText", [](SheetCells& c, Json&) { c.set(rows.params, 3, "two"); },
                 R"(brief.xlsx cell C21: expected a whole number for max_same_show_in_3_days, found the text "two")"},
        BadBrief{"MaxAiringsEmpty", [](SheetCells& c, Json&) { c.clear(rows.params, 3); },
                 R"(brief.xlsx cell C21: expected a whole number for max_same_show_in_3_days, found an empty cell)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers of the model beyond the sizes of any campaign, or below 0: they would overflow the
// model's sums or price airings below nothing.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, BadBriefTest,
    ::testing::Values(
        BadBrief{"DurationNegative",
                 [](SheetCells& c, Json&) { set_spot(c, 0, "spots_info_duration_col", std::int64_t{-30}); },
                 R"(brief.xlsx cell C9: expected a number from 0 to 3600 for duration of spot "Spot 1", found the )"
                 R"(number -30)"},
        BadBrief{"DurationOfADay", [](SheetCells& c, Json&) { set_spot(c, 1, "spots_info_duration_col", 86400.0); },
                 R"(brief.xlsx cell C10: expected a number from 0 to 3600 for duration of spot "Spot 2", found the )"
                 R"(number 86400.0)"},
        BadBrief{"ShareHuge", [](SheetCells& c, Json&) { set_spot(c, 1, "spots_info_share_col", 1e308); },
                 R"(brief.xlsx cell D10: expected a number from 0 to 1000 for share of spot "Spot 2", found the )"
                 R"(number 1e+308)"},
        BadBrief{"ShareNegativeText", [](SheetCells& c, Json&) { set_spot(c, 0, "spots_info_share_col", "-0.5"); },
                 R"(brief.xlsx cell D9: expected a number from 0 to 1000 for share of spot "Spot 1", found the text )"
                 R"("-0.5")"},
        BadBrief{"BudgetHuge", [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_budget_eur_col", 1e308); },
                 R"(brief.xlsx cell D13: expected a number from 0 to 1000000000 for client_budget_eur of tv )"
                 R"(channel1, found the number 1e+308)"},
        BadBrief{"SellingPriceNegative",
                 [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_cpp_selling_eur_col", std::int64_t{-300}); },
                 R"(brief.xlsx cell C13: expected a number from 0 to 1000000000 for cpp_selling_eur of tv channel1, )"
                 R"(found the number -300)"},
        BadBrief{"SeasonalCoefficientHuge",
                 [](SheetCells& c, Json&) { set_channel(c, 1, "tv_info_scoef_selling_col", -1e308); },
                 R"(brief.xlsx cell F14: expected a number from 0 to 1000 for scoef_selling of tv channel2, found )"
                 R"(the number -1e+308)"},
        BadBrief{"GrpTargetNegative", [](SheetCells& c, Json&) { set_channel(c, 2, "tv_info_grp_col", -250.0); },
                 R"(brief.xlsx cell H15: expected a number from 0 to 1000000000 for target_grp of tv channel3, found )"
                 R"(the number -250.0)"},
        BadBrief{"AffinityTargetHuge", [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_aff_col", 5000.0); },
                 R"(brief.xlsx cell J13: expected a number from 0 to 1000 for target_aff of tv channel1, found the )"
                 R"(number 5000.0)"},
        BadBrief{"LengthRuleNegative", [](SheetCells& c, Json&) { set_channel(c, 1, "tv_info_tvc_scaling_col", -0.7); },
                 R"(brief.xlsx cell N14: expected a number from 0 to 1000 for tvc_scaling of tv channel2, found the )"
                 R"(number -0.7)"},
        BadBrief{"GrpBudgetNegative", [](SheetCells& c, Json&) { c.set(rows.day_part + 1, week_col(1), -10.0); },
                 R"(brief.xlsx cell G19: expected a number from 0 to 1000000000 for the GRP budget of ISO week 20, )"
                 R"(found the number -10.0)"},
        BadBrief{"GrpBudgetHuge", [](SheetCells& c, Json&) { c.set(rows.day_part + 1, week_col(0), 1e308); },
                 R"(brief.xlsx cell F19: expected a number from 0 to 1000000000 for the GRP budget of ISO week 19, )"
                 R"(found the number 1e+308)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number typed as a text whose one separator is followed by three digits reads one way
// in one country and another in the next: "18.000" is 18 or 18000.
INSTANTIATE_TEST_SUITE_P(
    AmbiguousNumbers, BadBriefTest,
    ::testing::Values(
        BadBrief{"BudgetWithAThousandsDot",
                 [](SheetCells& c, Json&) { set_channel(c, 1, "tv_info_budget_eur_col", "18.000"); },
                 R"(brief.xlsx cell D14: expected a number or an empty cell for client_budget_eur of tv channel2, )"
                 R"(found the text "18.000", which may mean 18 or 18000: enter the number as a number, not as a )"
                 R"(text)"},
        BadBrief{"SellingPriceWithAThousandsComma",
                 [](SheetCells& c, Json&) { set_channel(c, 0, "tv_info_cpp_selling_eur_col", " 1,500 "); },
                 R"(brief.xlsx cell C13: expected a number for cpp_selling_eur of tv channel1, found the text )"
                 R"(" 1,500 ", which may mean 1.5 or 1500: enter the number as a number, not as a text)"},
        BadBrief{"GrpBudgetNegativeText", [](SheetCells& c, Json&) { c.set(rows.day_part + 1, week_col(0), "-2.500"); },
                 R"(brief.xlsx cell F19: expected a number for the GRP budget of ISO week 19, found the text )"
                 R"("-2.500", which may mean -2.5 or -2500: enter the number as a number, not as a text)"},
        BadBrief{"WeekNumber", [](SheetCells& c, Json&) { c.set(rows.day_part, week_col(0), "19.000"); },
                 R"(brief.xlsx cell F18: expected a whole number for the ISO week number, found the text "19.000", )"
                 R"(which may mean 19 or 19000: enter the number as a number, not as a text)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers that read one way only are taken as before, and numbers stored as numbers are never
// texts to doubt.
TEST(UnambiguousNumbers, AreRead) {
  const struct {
    Value cell;
    double value;
  } cases[] = {
      {Value{"18.5"}, 18.5},  {Value{"0.500"}, 0.5}, {Value{"1234.567"}, 1234.567},
      {Value{"12.50"}, 12.5}, {Value{18.0}, 18.0},   {Value{std::int64_t{18000}}, 18000},
  };
  for (const auto& c : cases) {
    SheetCells cells = brief_cells();
    set_channel(cells, 0, "tv_info_cpp_selling_eur_col", c.cell);
    const auto ws = cells.to_memory("brief.xlsx");
    LogCapture log;
    EXPECT_EQ(extract_brief(ws, brief_layout()).tvs_info.at("channel1").cpp_selling_eur.value, c.value)
        << text_form(c.cell);
  }
}

TEST(SpotShares, ThatDoNotAddUpToOneGetAWarningNamingTheirCells) {
  const struct {
    std::vector<double> shares;
    const char* warning;  // nullptr for none
  } cases[] = {
      {{0.5, 0.4}, "brief.xlsx: the spot shares add up to 0.90, not 1 (cells D9 to D10)"},
      {{0.6, 0.6}, "brief.xlsx: the spot shares add up to 1.20, not 1 (cells D9 to D10)"},
      {{0.5, 0.498}, "brief.xlsx: the spot shares add up to 0.998, not 1 (cells D9 to D10)"},
      {{0.8}, "brief.xlsx: the spot shares add up to 0.80, not 1 (cell D9)"},
      {{0.333, 0.333, 0.333}, nullptr},
      {{0.5, 0.5}, nullptr},
  };
  for (const auto& c : cases) {
    SheetCells cells = brief_cells(testing::BriefShape{.spots = static_cast<int>(c.shares.size())});
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
      set_spot(cells, static_cast<int>(i), "spots_info_share_col", c.shares[i]);
    }
    const auto ws = cells.to_memory("brief.xlsx");
    LogCapture log;
    const BriefInfo brief = extract_brief(ws, brief_layout());
    EXPECT_EQ(brief.spots_info.size(), c.shares.size());
    EXPECT_EQ(log.warnings(), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
  }
}

// Every layout member is required and checked before any cell is read: an empty sheet
// still gets the configuration message.
class MissingLayoutMemberTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingLayoutMemberTest, NamesTheMember) {
  Json layout = brief_layout();
  layout.erase(GetParam());
  const testing::MemorySheet empty("Sheet1", "brief.xlsx");
  LogCapture log;
  EXPECT_EQ(error_message(log, [&] { extract_brief(empty, layout); }),
            "config.json: member \"brief\".\"" + GetParam() + "\" is missing");
}

std::vector<std::string> layout_keys() {
  std::vector<std::string> keys;
  const Json layout = brief_layout();
  for (const auto& [key, value] : layout.items()) keys.push_back(key);
  return keys;
}

INSTANTIATE_TEST_SUITE_P(AllMembers, MissingLayoutMemberTest, ::testing::ValuesIn(layout_keys()),
                         [](const auto& info) { return info.param; });

TEST(BriefLayout, HasFortyOneMembers) { EXPECT_EQ(layout_keys().size(), 41u); }

struct WrongType {
  const char* key;
  Json value;
  const char* message;
};

class WrongLayoutTypeTest : public ::testing::TestWithParam<WrongType> {};

TEST_P(WrongLayoutTypeTest, NamesMemberExpectedAndFound) {
  Json layout = brief_layout();
  layout[GetParam().key] = GetParam().value;
  const testing::MemorySheet empty("Sheet1", "brief.xlsx");
  LogCapture log;
  EXPECT_EQ(error_message(log, [&] { extract_brief(empty, layout); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Members, WrongLayoutTypeTest,
    ::testing::Values(
        WrongType{"start_date_row", "4",
                  R"(config.json: member "brief"."start_date_row" must be a row number from 1 to 1048576, found a )"
                  R"(string)"},
        WrongType{"exch_rate_col", 0,
                  R"(config.json: member "brief"."exch_rate_col" must be a column number from 1 to 16384, found 0)"},
        WrongType{"spots_info_row_start", 9.0,
                  R"(config.json: member "brief"."spots_info_row_start" must be a row number from 1 to 1048576, )"
                  R"(found a number with a fraction)"},
        WrongType{"spot_labels", "A",
                  R"(config.json: member "brief"."spot_labels" must be an array of strings, )"
                  R"(found a string)"},
        WrongType{"spot_labels", Json::array({"A", nullptr}),
                  R"(config.json: element 1 of member "brief"."spot_labels" must be a string, found null)"},
        WrongType{"tv_info_name_row_header", 5,
                  R"(config.json: member "brief"."tv_info_name_row_header" must be a string, found an integer)"},
        WrongType{"tv_show_param_max_spots_in_3_days", Json::object(),
                  R"(config.json: member "brief"."tv_show_param_max_spots_in_3_days" must be a string, found an )"
                  R"(object)"}),
    [](const auto& info) { return std::string(info.param.key) + "_" + std::to_string(info.index); });

TEST(BriefLayoutObject, NotAnObjectEndsTheRun) {
  const testing::MemorySheet empty("Sheet1", "brief.xlsx");
  LogCapture log;
  EXPECT_EQ(error_message(log, [&] { extract_brief(empty, Json::array()); }),
            "config.json: brief must be an object, found an array");
}

// Rows that the reader passes over are never checked.
TEST(BriefSkippedRows, AreNotChecked) {
  SheetCells cells = brief_cells();
  set_channel(cells, 0, "tv_info_budget_eur_col", std::int64_t{0});
  set_channel(cells, 0, "tv_info_cpp_selling_eur_col", "12,5");
  set_channel(cells, 0, "tv_info_pause_start_date_col", "soon");
  set_channel(cells, 1, "tv_info_name_col", Value{});
  set_channel(cells, 1, "tv_info_aff_col", "high");
  const auto ws = cells.to_memory("brief.xlsx");
  LogCapture log;
  const BriefInfo brief = extract_brief(ws, brief_layout());
  EXPECT_EQ(brief.tvs_info.size(), 1u);
  EXPECT_EQ(log.warnings().size(), 2u);
}

}  // namespace
}  // namespace spotplan
