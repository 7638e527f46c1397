// The warnings of preselected airings that no plan can keep, with their cells.
#include "run/preselection_checks.h"

#include <gtest/gtest.h>

#include "placement/test_channel.h"
#include "support/memory_sheet.h"

namespace spotplan {
namespace {

using testing::make_channel;
using testing::TestChannel;
using testing::ymd;

TEST(PreselectionWarnings, NameTheCellOfEachBreach) {
  testing::LogCapture log;
  // Two shows, two spots, 1 to 14 June 2026 (a Monday to a Sunday).
  TestChannel c = make_channel(ymd(2026, 6, 1), 14, 2, 2, 10000);
  c.shows[0].row = 7;
  c.shows[0].allowed_days = {1, 2, 3, 4, 5};
  c.shows[0].preselected_spots[5] = 0;
  const testing::MemorySheet sheet("Nova", "plan.xlsx");
  warn_of_impossible_preselections(sheet, 8, c.tv, c.brief, c.shows);
  EXPECT_EQ(log.warnings(), std::vector<std::string>{"plan.xlsx sheet \"Nova\" cell M7: preselected spot A of tv tva "
                                                     "on 2026-06-06 cannot air there: 2026-06-06 is a Saturday and "
                                                     "the show airs on 1,2,3,4,5"});
}

}  // namespace
}  // namespace spotplan
