// Members of config.json that nothing reads: the warnings and their suggestions.
#include <gtest/gtest.h>

#include "inputs/config_members.h"
#include "support/log_capture.h"
#include "support/xlsx_fixtures.h"

namespace spotplan {
namespace {

using testing::LogCapture;

TEST(NearestName, SuggestsOnlyACloseKnownName) {
  struct Case {
    const char* name;
    const char* suggested;  // nullptr for none
  };
  const Case cases[] = {
      {"color_to_aviod", "color_to_avoid"},   // two letters swapped
      {"colour_to_avoid", "color_to_avoid"},  // one letter more
      {"col_header_k2_coeff", "col_header_k2_coef"},
      {"col_plan_strat", "col_plan_start"},
      {"Col_TV", "col_tv"},                          // letter case aside
      {"col_header_k4_coef", "col_header_k2_coef"},  // of equally near names the first
      {"col_days", nullptr},
      {"notes", nullptr},
      {"tv", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto nearest = nearest_name(c.name, plan_layout_members);
    if (c.suggested == nullptr) {
      EXPECT_FALSE(nearest.has_value()) << *nearest;
    } else {
      EXPECT_EQ(nearest, c.suggested);
    }
  }
}

TEST(WarnUnusedMembers, NamesEachMemberNobodyReadsInFileOrder) {
  LogCapture log;
  Json conf = testing::config_with_groups(Json{{"Group A", {"Some Channel"}}});
  conf["brief"]["end_date_rwo"] = 5;
  conf["tv_sheet_mappings"] = {{"Some Channel", "Sheet"}, {"anything", 1}};
  conf["sheet_plan_mappings"] = {{"sheet", "sheet_plan"}, {"other", "missing_plan"}};
  conf["sheet_plan_mapping"] = Json::object();
  conf["sheet_plan"] = {{"col_tv", 1}, {"time_format", "%H:%M"}, {"colour_to_avoid", "FFFF0000"}, {"note", "x"}};
  conf["missing_plna"] = {{"col_tv", "not even a number"}};
  conf["unreferenced_plan"] = {{"col_tvv", 1}};
  warn_unused_members(conf);
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                "config.json: member \"brief\".\"end_date_rwo\" is not used by spotplan; did you mean "
                                "\"end_date_row\"?",
                                "config.json: member \"sheet_plan_mapping\" is not used by spotplan; did you "
                                "mean \"sheet_plan_mappings\"?",
                                "config.json: member \"sheet_plan\".\"colour_to_avoid\" is not used by spotplan; did "
                                "you mean \"color_to_avoid\"?",
                                "config.json: member \"sheet_plan\".\"note\" is not used by spotplan",
                                "config.json: member \"missing_plna\" is not used by spotplan; did you mean "
                                "\"missing_plan\"?",
                                "config.json: member \"unreferenced_plan\" is not used by spotplan",
                            }));
}

TEST(WarnUnusedMembers, LeavesWhatTheReadersReportToThem) {
  LogCapture log;
  warn_unused_members(Json::array());
  warn_unused_members(Json{{"brief", 3}, {"sheet_plan_mappings", {{"sheet", 7}}}, {"tv_groups", "x"}});
  EXPECT_TRUE(log.warnings().empty());
}

}  // namespace
}  // namespace spotplan
