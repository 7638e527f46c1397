// How the report's tables print: headers kept whole where a break would mislead, and the
// columns cut into pages between their groups.
#include "report/print_layout.h"

#include <gtest/gtest.h>

namespace spotplan::print_layout {
namespace {

TEST(PrintLayout, HeadersBreakBetweenWordsOnly) {
  const std::string nbsp = "\u00A0";
  EXPECT_EQ(header_text("Week cap (120 %)"), "Week cap (120" + nbsp + "%)");
  EXPECT_EQ(header_text("Selling of budget"), "Selling of budget");
  EXPECT_EQ(header_text("Share off (pts)"), "Share off (pts)");
  EXPECT_EQ(header_text("A (b c d) e"), "A (b" + nbsp + "c" + nbsp + "d) e");
  // The column is widened to the longest part that may not break, "(120 %)".
  EXPECT_EQ(header_width("Week cap (120 %)", 11), 11);
  EXPECT_EQ(header_width("Week cap (120 %)", 4), 10);
  EXPECT_EQ(header_lines("Week cap (120 %)", 10), 2);
  EXPECT_EQ(header_lines("Airings", 8), 1);
  EXPECT_EQ(header_lines("", 8), 1);
}

struct BreakCase {
  const char* what;
  std::vector<double> widths;
  std::vector<bool> group_starts;
  std::size_t repeated;
  std::vector<std::size_t> breaks;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.what; }

class PageBreaks : public ::testing::TestWithParam<BreakCase> {};

// Columns of width 10 take 75 pixels; a page at 80 % holds about 1,110 of them.
TEST_P(PageBreaks, KeepGroupsWholeWhereTheyFit) {
  const BreakCase& c = GetParam();
  EXPECT_EQ(page_breaks(c.widths, c.group_starts, c.repeated), c.breaks);
}

std::vector<double> tens(std::size_t n) { return std::vector<double>(n, 10.0); }
std::vector<bool> starts(std::size_t n, std::initializer_list<std::size_t> at) {
  std::vector<bool> s(n, false);
  for (std::size_t col : at) s[col] = true;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PageBreaks,
    ::testing::Values(BreakCase{"everything on one page", tens(10), starts(10, {1, 5}), 1, {}},
                      BreakCase{"two groups of 8 beside the key column", tens(17), starts(17, {1, 9}), 1, {9}},
                      BreakCase{"three groups, the first two together", tens(20), starts(20, {1, 5, 10}), 1, {10}},
                      BreakCase{
                          "one group wider than a page, cut where it fills one", tens(21), starts(21, {1}), 1, {14}},
                      BreakCase{"two key columns on every page", tens(18), starts(18, {2, 10}), 2, {10}},
                      BreakCase{"nothing but the key column", tens(1), starts(1, {}), 1, {}}));

}  // namespace
}  // namespace spotplan::print_layout
