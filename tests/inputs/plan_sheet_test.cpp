// Sheet selection through the configuration and the header search.
#include <gtest/gtest.h>

#include "inputs/plan_reader.h"
#include "support/log_capture.h"
#include "support/memory_workbook.h"

namespace spotplan {
namespace {

using testing::capture_run;
using testing::MemorySheet;
using testing::MemoryWorkbook;

Json selection_config() {
  return Json::parse(R"({
    "tv_sheet_mappings": {"channel1": "CHANNEL-1", "channel2": "Sports", "channel3": "Missing Sheet",
                          "channel4": "Sport", "channel5": "Kanal - Plus"},
    "sheet_plan_mappings": {"channel1": "layout_a", "missingsheet": "layout_a", "sport": "layout_a",
                            "kanalplus": "layout_a"},
    "layout_a": {"col_tv": 1}
  })");
}

TEST(GetConfSheet, FindsSheetThroughNormalisedNamesAndTakesTheEarlierOfTwo) {
  MemoryWorkbook wb;
  wb.add_sheet("Cover");
  MemorySheet& first = wb.add_sheet("Channel 1");
  wb.add_sheet("channel1");
  const Json conf = selection_config();
  std::optional<ConfSheet> found;
  const auto run = capture_run([&] { found = get_conf_sheet("channel1", conf, wb); });
  ASSERT_FALSE(run.aborted);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->sheet, &first);
  EXPECT_EQ(found->layout, &conf["layout_a"]);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.log, "");
}

// Also with a non-breaking space, as names pasted from a web page have them.
TEST(GetConfSheet, MappingKeysMayBeWrittenAsTheWorkbooksWriteTheNames) {
  MemoryWorkbook wb;
  MemorySheet& sheet = wb.add_sheet("Sunrise Plan");
  const Json conf = Json::parse(R"({
    "tv_sheet_mappings": {"Sunrise\u00a0TV": "Sunrise Plan"},
    "sheet_plan_mappings": {"SUNRISE-PLAN": "sunrise_layout"},
    "sunrise_layout": {"col_tv": 1}
  })");
  std::optional<ConfSheet> found;
  const auto run = capture_run([&] { found = get_conf_sheet("sunrisetv", conf, wb); });
  ASSERT_FALSE(run.aborted);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->sheet, &sheet);
  EXPECT_EQ(found->layout, &conf["sunrise_layout"]);
  EXPECT_EQ(run.out, "");
}

struct SkipCase {
  const char* tv;
  const char* warning;
  bool brief_lists_the_channels = false;  // channel1 to channel4: suggestions leave them out
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.tv; }

class GetConfSheetSkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(GetConfSheetSkips, WarnsAndGivesNothing) {
  MemoryWorkbook wb;
  wb.add_sheet("Channel 1");
  wb.add_sheet("Sports");
  wb.add_sheet("Kanal \u2013 Plus");
  const Json conf = selection_config();
  std::optional<ConfSheet> found;
  BriefInfo brief;
  for (const char* tv : {"channel1", "channel2", "channel3", "channel4", "channel5", GetParam().tv}) {
    brief.tvs_info[tv].name = tv;
  }
  const auto run = capture_run(
      [&] { found = get_conf_sheet(GetParam().tv, conf, wb, GetParam().brief_lists_the_channels ? &brief : nullptr); });
  ASSERT_FALSE(run.aborted);
  EXPECT_FALSE(found.has_value());
  const std::string line = std::string("Warning: ") + GetParam().warning + "\n";
  EXPECT_EQ(run.out, line);
  EXPECT_EQ(run.log, line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetConfSheetSkips,
    ::testing::Values(
        SkipCase{"channel9",
                 "Missing sheet mapping for tv channel9, so skipping it. (did you mean \"channel1\" in "
                 "\"tv_sheet_mappings\"?)"},
        SkipCase{"channel9", "Missing sheet mapping for tv channel9, so skipping it.", true},
        SkipCase{"channel2",
                 "There is no plan configuration for sheet Sports. (did you mean \"sport\" in "
                 "\"sheet_plan_mappings\"?)"},
        SkipCase{"channel3",
                 "There is no sheet for name Missing Sheet. (plan.xlsx has the sheets \"Channel 1\", \"Sports\" and "
                 "\"Kanal \u2013 Plus\")"},
        SkipCase{"channel4", "There is no sheet for name Sport. (did you mean \"Sports\"?)"},
        // A hyphen for an en dash: one slip.
        SkipCase{"channel5", "There is no sheet for name Kanal - Plus. (did you mean \"Kanal \u2013 Plus\"?)"}));

TEST(GetConfSheet, LayoutNamedButAbsentEndsTheRunNamingIt) {
  MemoryWorkbook wb;
  wb.add_sheet("Channel 1");
  Json conf = selection_config();
  conf["sheet_plan_mappings"]["channel1"] = "layout_gone";
  const auto run = capture_run([&] { get_conf_sheet("channel1", conf, wb); });
  EXPECT_TRUE(run.aborted);
  EXPECT_NE(run.err.find("layout_gone"), std::string::npos) << run.err;
}

TEST(FindColumnWithContent, TopmostThenLeftmostNormalisedMatchWins) {
  MemorySheet sheet;
  sheet.set(5, 9, std::string("CPP coef"));
  sheet.set(3, 7, std::string("c-p-p  COEF"));
  sheet.set(3, 4, std::string("cppcoef "));
  sheet.set(2, 2, std::string("other"));
  EXPECT_EQ(find_column_with_content(sheet, "CPP Coef"), 4);
}

TEST(FindColumnWithContent, SearchesHiddenRowsAndNumbersByTextForm) {
  MemorySheet sheet;
  sheet.set(4, 12, std::int64_t{2026}).hide_row(4);
  EXPECT_EQ(find_column_with_content(sheet, "2026"), 12);
}

TEST(FindColumnWithContent, RowTwoThousandAndColumnTwoHundredAreOutside) {
  MemorySheet sheet;
  sheet.set(2000, 3, std::string("K2"));
  sheet.set(10, 200, std::string("K2"));
  EXPECT_FALSE(find_column_with_content(sheet, "K2").has_value());
  sheet.set(1999, 199, std::string("K2"));
  EXPECT_EQ(find_column_with_content(sheet, "K2"), 199);
}

TEST(FindColumnWithContent, EmptyCellsNeverMatch) {
  MemorySheet sheet;
  sheet.set(1, 1, std::string(""));
  EXPECT_EQ(find_column_with_content(sheet, ""), 1);  // the empty text is a value
  MemorySheet blank;
  blank.set(3, 3, Value{});
  EXPECT_FALSE(find_column_with_content(blank, "None").has_value());
}

}  // namespace
}  // namespace spotplan
