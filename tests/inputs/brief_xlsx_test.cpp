// The brief and buying conditions read from real workbooks written with libxlsxwriter.
#include <gtest/gtest.h>

#include "inputs/brief_reader.h"
#include "inputs/buying_conditions_reader.h"
#include "support/log_capture.h"
#include "support/xlsx_fixtures.h"
#include "workbook/workbook.h"

namespace spotplan {
namespace {

using testing::brief_cells;
using testing::brief_col;
using testing::brief_layout;
using testing::brief_rows;
using testing::buying_cells;
using testing::config_with_groups;
using testing::date_of;
using testing::date_time;
using testing::error_message;
using testing::LogCapture;
using testing::SheetCells;
using testing::SheetSpec;
using testing::write_xlsx;

class XlsxReadTest : public ::testing::Test {
 protected:
  // Writes the cells as the active second sheet, behind a sheet of notes that must not be read.
  std::unique_ptr<workbook::Workbook> open(const std::string& name, const SheetCells& cells) {
    SheetCells notes;
    notes.set(1, 1, "Not the brief").set(9, 2, "Spot X");
    const auto path = log_.dir() / name;
    write_xlsx(path, {SheetSpec{"Notes", notes}, SheetSpec{"Input", cells}}, 1);
    auto opened = workbook::open_workbook(path, workbook::Mode::cached_values);
    EXPECT_TRUE(opened) << opened.error;
    return std::move(opened.workbook);
  }

  LogCapture log_;
};

TEST_F(XlsxReadTest, BriefFromAWorkbookEqualsTheSameCellsInMemory) {
  const testing::BriefRows rows = brief_rows();
  SheetCells cells = brief_cells();
  cells.set(4, 3, date_time(2024, 5, 6, 10, 15));
  cells.set_formula(rows.first_channel, brief_col("tv_info_budget_eur_col"), "=2*5000", std::int64_t{10000});
  cells.set_formula(rows.first_channel + 1, brief_col("tv_info_cpp_selling_eur_col"), "=27/2", 13.5);
  cells.set(rows.first_channel + 1, brief_col("tv_info_pause_start_date_col"), date_time(2024, 5, 10));
  cells.set(rows.first_channel + 1, brief_col("tv_info_pause_end_date_col"), date_time(2024, 5, 16));
  cells.set(rows.first_channel + 2, brief_col("tv_info_grp_col"), Value{});

  auto wb = open("brief.xlsx", cells);
  ASSERT_TRUE(wb);
  const BriefInfo from_file = extract_brief(wb->active_sheet(), brief_layout());
  const auto memory = cells.to_memory("brief.xlsx");
  const BriefInfo from_memory = extract_brief(memory, brief_layout());

  EXPECT_EQ(dump(from_file), dump(from_memory));
  EXPECT_EQ(from_file.start_date, date_of(2024, 5, 6));
  EXPECT_EQ(from_file.tvs_info.at("channel1").client_budget_eur.value, 10000);
  EXPECT_EQ(from_file.tvs_info.at("channel2").cpp_selling_eur.value, 13.5);
  EXPECT_EQ(from_file.tvs_info.at("channel2").pause_start, date_time(2024, 5, 10));
  EXPECT_FALSE(from_file.tvs_info.at("channel3").target_grp);
  EXPECT_EQ(from_file.spots_info.size(), 2u);
  EXPECT_DOUBLE_EQ(from_file.week_budgets_share.at(20), 0.5);
}

// The workbook has a second sheet, so the messages say which one was read.
TEST_F(XlsxReadTest, BriefErrorNamesTheWorkbookSheetAndCell) {
  SheetCells cells = brief_cells();
  cells.set(brief_rows().first_channel, brief_col("tv_info_cpp_selling_eur_col"), "12,5");
  auto wb = open("brief.xlsx", cells);
  ASSERT_TRUE(wb);
  const workbook::Sheet& ws = wb->active_sheet();
  EXPECT_TRUE(ws.file_name().ends_with("brief.xlsx")) << ws.file_name();
  EXPECT_EQ(
      error_message(log_, [&] { extract_brief(ws, brief_layout()); }),
      R"(brief.xlsx sheet "Input" cell C13: expected a number for cpp_selling_eur of tv channel1, found the text "12,5")");
}

TEST_F(XlsxReadTest, MissingMarkerSearchEndsAtTheLastUsedRow) {
  SheetCells cells = brief_cells();
  cells.set(brief_rows().end, brief_col("tv_info_name_col"), "Sum");
  auto wb = open("brief.xlsx", cells);
  ASSERT_TRUE(wb);
  const workbook::Sheet& ws = wb->active_sheet();
  EXPECT_EQ(error_message(log_, [&] { extract_brief(ws, brief_layout()); }),
            R"(brief.xlsx sheet "Input": no cell equal to "Total" in column B from row 13 down)");
}

TEST_F(XlsxReadTest, BuyingConditionsFromAWorkbook) {
  SheetCells cells = buying_cells({{"Group A", 100, 150}, {"TV-3 Group", 80.5, 120}});
  cells.set_formula(3, 3, "=100+20", std::int64_t{120});
  cells.set(1, 5, "Never read");
  auto wb = open("buying_conditions.xlsx", cells);
  ASSERT_TRUE(wb);
  const workbook::Sheet& ws = wb->active_sheet();
  const Json conf = config_with_groups(Json{{"groupa", {"channel1"}}, {"tv3group", {"channel3"}}});
  const BuyingConditions c = extract_buying_conditions(ws, conf, 3);
  ASSERT_EQ(c.npt_prices.size(), 2u);
  EXPECT_EQ(buying_number(c.npt_prices.at("tv3group"), "NPT price", "tv3group", amount_range).value, 80.5);
  EXPECT_EQ(buying_number(c.pt_prices.at("tv3group"), "PT price", "tv3group", amount_range).value, 120);
  EXPECT_EQ(buying_number(c.pt_prices.at("groupa"), "PT price", "groupa", amount_range).value, 150);
  EXPECT_EQ(buying_number(c.scoefs.at("groupa"), "seasonal coefficient", "groupa", factor_range).value, 1.03);
  EXPECT_EQ(c.scoefs.at("groupa").row, 6);
  EXPECT_EQ(c.npt_prices.at("groupa").place, R"(buying_conditions.xlsx sheet "Input")");
}

TEST_F(XlsxReadTest, BuyingLabelWithTrailingBlankInAWorkbook) {
  SheetCells cells = buying_cells({{"Group A", 100, 150}});
  cells.set(1, 1, "TV ");
  auto wb = open("buying_conditions.xlsx", cells);
  ASSERT_TRUE(wb);
  const Json conf = config_with_groups(Json{{"groupa", {"channel1"}}});
  EXPECT_EQ(
      error_message(log_, [&] { extract_buying_conditions(wb->active_sheet(), conf, 5); }),
      R"(In buying conditions cells A1, A2 and A3 must have values TV, NPT and PT (buying_conditions.xlsx sheet "Input" cell A1: the text "TV "))");
}

}  // namespace
}  // namespace spotplan
