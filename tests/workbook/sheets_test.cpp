// Sheet names and order, the active sheet, hidden rows, the last row and file names.
#include <xlsxwriter.h>

#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

TEST(Sheets, NamesOrderActiveSheetAndHiddenRowsFromLibxlsxwriter) {
  TempDir folder;
  const auto path = folder / "plan.xlsx";
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* first = workbook_add_worksheet(book, "Brief");
  lxw_worksheet* second = workbook_add_worksheet(book, "Plan TF1");
  workbook_add_worksheet(book, "Empty");
  worksheet_write_string(first, 0, 0, "first", nullptr);
  worksheet_write_string(second, 0, 0, "second", nullptr);
  worksheet_write_string(second, 4, 2, "row five", nullptr);
  lxw_row_col_options hidden = {1, 0, 0};
  worksheet_set_row_opt(second, 2, LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
  worksheet_set_row_opt(second, 9, LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
  worksheet_activate(second);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  const auto wb = open_ok(path);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->file_name(), "plan.xlsx");
  EXPECT_EQ(wb->sheet_names(), (std::vector<std::string>{"Brief", "Plan TF1", "Empty"}));
  EXPECT_EQ(wb->sheet_count(), 3u);
  EXPECT_EQ(wb->active_sheet().name(), "Plan TF1");
  EXPECT_EQ(wb->active_sheet().file_name(), "plan.xlsx");
  EXPECT_EQ(wb->active_sheet().workbook_sheet_count(), 3u);
  ASSERT_NE(wb->sheet_by_name("Brief"), nullptr);
  EXPECT_TRUE(is_text_equal(wb->sheet_by_name("Brief")->cell(1, 1), "first"));
  EXPECT_EQ(wb->sheet_by_name("brief"), nullptr) << "names match exactly";
  EXPECT_EQ(wb->sheet_by_name("Missing"), nullptr);
  auto& plan = wb->sheet_at(1);
  EXPECT_TRUE(plan.row_hidden(3));
  EXPECT_TRUE(plan.row_hidden(10));
  EXPECT_FALSE(plan.row_hidden(1));
  EXPECT_FALSE(plan.row_hidden(4)) << "a row without record is visible";
  EXPECT_EQ(plan.last_row(), 10) << "a row record without cells counts";
  EXPECT_EQ(wb->sheet_at(2).last_row(), 0);
  EXPECT_EQ(wb->sheet_at(0).last_row(), 1);
}

TEST(Sheets, BooleanSpellingsOfHidden) {
  TempDir folder;
  const auto wb = open_raw(folder, one_sheet(R"(<row r="1" hidden="true"/><row r="2" hidden="false"/>)"
                                             R"(<row r="3" hidden="1"/><row r="4" hidden="0"/><row r="5"/>)"));
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  EXPECT_TRUE(s.row_hidden(1));
  EXPECT_FALSE(s.row_hidden(2));
  EXPECT_TRUE(s.row_hidden(3));
  EXPECT_FALSE(s.row_hidden(4));
  EXPECT_FALSE(s.row_hidden(5));
  EXPECT_EQ(s.last_row(), 5);
}

TEST(Sheets, ActiveTabFallsBackToTheFirstSheet) {
  struct Case {
    std::string views;
    std::string active;
  };
  const Case cases[] = {{"", "One"},
                        {R"(<bookViews><workbookView activeTab="2"/></bookViews>)", "Three"},
                        {R"(<bookViews><workbookView/></bookViews>)", "One"},
                        {R"(<bookViews><workbookView activeTab="7"/></bookViews>)", "One"},
                        {R"(<bookViews><workbookView activeTab="x"/></bookViews>)", "One"}};
  for (const auto& c : cases) {
    TempDir folder;
    RawWorkbook book{
        {{"One", sheet_data("")}, {"Two", sheet_data("")}, {"Three", sheet_data("")}}, c.views, {}, {}, {}};
    const auto wb = open_raw(folder, book);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->active_sheet().name(), c.active) << c.views;
  }
}

TEST(Sheets, RowsAndCellsOutOfOrderAreSorted) {
  TempDir folder;
  const auto wb = open_raw(folder, one_sheet(R"(<row r="3"><c r="C3"><v>3</v></c><c r="A3"><v>1</v></c></row>)"
                                             R"(<row r="1"><c r="B1"><v>7</v></c></row>)"));
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  EXPECT_EQ(s.cell(3, 1), Value{std::int64_t{1}});
  EXPECT_EQ(s.cell(3, 3), Value{std::int64_t{3}});
  EXPECT_EQ(s.cell(1, 2), Value{std::int64_t{7}});
  EXPECT_EQ(s.last_row(), 3);
}

TEST(Sheets, SparseRowsFarDownAreFound) {
  TempDir folder;
  const auto wb = open_raw(folder, one_sheet(R"(<row r="2"><c r="A2"><v>2</v></c></row>)"
                                             R"(<row r="1048576"><c r="XFD1048576"><v>9</v></c></row>)"));
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  EXPECT_EQ(s.cell(2, 1), Value{std::int64_t{2}});
  EXPECT_EQ(s.cell(1048576, 16384), Value{std::int64_t{9}});
  EXPECT_TRUE(is_empty(s.cell(1048575, 16384)));
  EXPECT_EQ(s.last_row(), 1048576);
}

}  // namespace
}  // namespace spotplan::testing
