#include <gtest/gtest.h>

#include "inputs/plan_reader.h"
#include "inputs/plan_writer.h"
#include "support/log_capture.h"
#include "support/plan_memory_fixtures.h"

namespace spotplan {
namespace {

using testing::add_show_row;
using testing::capture_run;
using testing::MemorySheet;
using testing::ShowRow;

// Shows read from these rows, as the reader gives them.
std::vector<ShowInfo> shows_at(std::initializer_list<int> rows) {
  std::vector<ShowInfo> shows;
  for (const int row : rows) {
    ShowInfo show;
    show.row = row;
    shows.push_back(show);
  }
  return shows;
}

class PlanWriterTest : public ::testing::Test {
 protected:
  PlanWriterTest() : sheet_("Channel 1", "plan_out.xlsx"), layout_(testing::channel_column_layout()) {
    add_show_row(sheet_, 2, ShowRow{.show = "One"});
    add_show_row(sheet_, 3, ShowRow{.channel = "Channel 2", .show = "Theirs"});
    add_show_row(sheet_, 4, ShowRow{.show = "Hidden"});
    sheet_.hide_row(4);
    add_show_row(sheet_, 5, ShowRow{.show = "Two"});
    sheet_.set(5, 11, std::string("old text")).fill(5, 11, "FFFF0000");
    sheet_.set(3, 10, std::string("keep")).set(4, 10, std::string("keep"));
  }
  // Channel 1's shows on rows 2 and 5, row 4 hidden between them.
  testing::CapturedRun write(const LabelMatrix& labels) {
    return capture_run([&] { populate_plan(sheet_, "channel1", layout_, shows_at({2, 5}), {4}, labels); });
  }

  MemorySheet sheet_;
  Json layout_;
};

TEST_F(PlanWriterTest, WritesEachMatrixRowIntoTheRowOfItsShow) {
  const auto run = write({{"A", "", "B"}, {"", "", "A"}});
  ASSERT_FALSE(run.aborted);
  EXPECT_EQ(sheet_.cell(2, 10), Value{std::string("A")});
  EXPECT_TRUE(is_empty(sheet_.cell(2, 11)));
  EXPECT_EQ(sheet_.cell(2, 12), Value{std::string("B")});
  EXPECT_TRUE(is_empty(sheet_.cell(5, 10)));
  EXPECT_TRUE(is_empty(sheet_.cell(5, 11)));  // old text cleared
  EXPECT_EQ(sheet_.fill_argb(5, 11), "FFFF0000");
  EXPECT_EQ(sheet_.cell(5, 12), Value{std::string("A")});
  EXPECT_TRUE(is_empty(sheet_.cell(5, 13)));                  // beyond the matrix row: not touched, was empty
  EXPECT_EQ(sheet_.cell(3, 10), Value{std::string("keep")});  // another channel's row
  EXPECT_EQ(sheet_.cell(4, 10), Value{std::string("keep")});  // hidden show row
  EXPECT_EQ(sheet_.cell(2, 2), Value{std::string("One")});    // no other cell written
  // The hidden row passed over in reading is noted again, as the log has always shown it.
  EXPECT_EQ(run.log, "Row 4 is hidden for tv channel1 -- skipping\n");
}

// A day cell that holds a formula is a preselection by formula: it stays as it is, whatever
// the matrix holds there.
TEST_F(PlanWriterTest, FormulaDayCellsAreKeptAsTheyAre) {
  sheet_.set(2, 11, std::string("A")).formula(2, 11);
  sheet_.set(5, 10, std::string("B")).formula(5, 10);
  ASSERT_FALSE(write({{"A", "A", "B"}, {"", "", "A"}}).aborted);
  EXPECT_EQ(sheet_.cell(2, 10), Value{std::string("A")});
  EXPECT_TRUE(sheet_.has_formula(2, 11));
  EXPECT_TRUE(sheet_.kept(2, 11));
  EXPECT_EQ(sheet_.cell(2, 11), Value{std::string("A")});
  EXPECT_TRUE(sheet_.has_formula(5, 10));
  EXPECT_TRUE(sheet_.kept(5, 10));
  EXPECT_EQ(sheet_.cell(5, 10), Value{std::string("B")});
  EXPECT_FALSE(sheet_.kept(2, 10));
}

TEST_F(PlanWriterTest, RowsBeyondTheMatrixStayAsTheyAre) {
  sheet_.set(5, 10, std::string("A"));
  ASSERT_FALSE(write({{"B"}}).aborted);
  EXPECT_EQ(sheet_.cell(2, 10), Value{std::string("B")});
  EXPECT_EQ(sheet_.cell(5, 10), Value{std::string("A")});
  EXPECT_EQ(sheet_.cell(5, 11), Value{std::string("old text")});
}

TEST_F(PlanWriterTest, MissingPlanStartEndsTheRunNamingTheKey) {
  layout_.erase("col_plan_start");
  sheet_.set(2, 10, std::string("A"));
  const auto run = write({{"B"}, {"B"}});
  EXPECT_TRUE(run.aborted);
  EXPECT_NE(run.err.find("col_plan_start"), std::string::npos) << run.err;
  EXPECT_EQ(sheet_.cell(2, 10), Value{std::string("A")});  // the blank plan's own content, unchanged
}

// The rows that reading found are the rows written, the header-row way too: the block below
// the header, a hidden row inside it passed over and noted by both.
TEST_F(PlanWriterTest, WritesTheRowsThatReadingFound) {
  layout_.erase("col_tv");
  layout_["row_show_header"] = "Shows";
  MemorySheet sheet("Channel 1", "plan_out.xlsx");
  testing::add_coefficient_headers(sheet);
  sheet.set(3, 2, std::string("Shows"));
  add_show_row(sheet, 4, ShowRow{.show = "One"});
  add_show_row(sheet, 5, ShowRow{.show = "Hidden"});
  sheet.hide_row(5);
  add_show_row(sheet, 6, ShowRow{.show = "Two"});
  sheet.set(8, 2, std::string("Below the block"));
  const auto run = capture_run([&] {
    const ChannelRows rows = read_channel_rows(sheet, "channel9", layout_, testing::five_day_brief());
    populate_plan(sheet, "channel9", layout_, rows.shows, rows.hidden_rows, {{"A"}, {"B"}});
  });
  ASSERT_FALSE(run.aborted) << run.out;
  EXPECT_EQ(sheet.cell(4, 10), Value{std::string("A")});
  EXPECT_TRUE(is_empty(sheet.cell(5, 10)));
  EXPECT_EQ(sheet.cell(6, 10), Value{std::string("B")});
  EXPECT_TRUE(is_empty(sheet.cell(8, 10)));
  EXPECT_EQ(run.log,
            "Row 5 is hidden for tv channel9 -- skipping\n"
            "Row 5 is hidden for tv channel9 -- skipping\n");
}

}  // namespace
}  // namespace spotplan
