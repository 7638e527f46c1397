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
  conf["brief"]["Comment"] = "the brief of spring";
  conf["tv_sheet_mappings"] = {{"Some Channel", "Sheet"}, {"anything", 1}};
  conf["sheet_plan_mappings"] = {{"sheet", "sheet_plan"}, {"other", "missing_plan"}, {"_note", "not a layout"}};
  conf["sheet_plan_mapping"] = 3;
  conf["sheet_plan"] = {{"col_tv", 1},  {"time_format", "%H:%M"}, {"colour_to_avoid", "FFFF0000"},
                        {"note", "x"},  {"_old_col_tv", 2},       {"// col_show", "none"},
                        {"col_shwo", 2}};
  conf["missing_plna"] = {{"col_tv", "not even a number"}};  // near a layout that is missing
  conf["sheet_plan2"] = {{"col_tvv", 1}};                    // near one that is there: a layout of its own
  conf["not a layout"] = {{"col_tv", 1}};                    // named by a comment only
  conf["description"] = "spring campaigns";
  conf["version"] = 2;
  warn_unused_members(conf);
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                "config.json: member \"brief\".\"end_date_rwo\" is not used by spotplan; did you mean "
                                "\"end_date_row\"?",
                                "config.json: member \"sheet_plan_mapping\" is not used by spotplan; did you "
                                "mean \"sheet_plan_mappings\"?",
                                "config.json: member \"sheet_plan\".\"colour_to_avoid\" is not used by spotplan; did "
                                "you mean \"color_to_avoid\"?",
                                "config.json: member \"sheet_plan\".\"col_shwo\" is not used by spotplan; did you "
                                "mean \"col_show\"?",
                                "config.json: member \"missing_plna\" is not used by spotplan; did you mean "
                                "\"missing_plan\"?",
                                "config.json: member \"version\" is not used by spotplan",
                            }));
  EXPECT_EQ(layouts_for_other_sheets(conf), (std::vector<std::string>{"sheet_plan2", "not a layout"}));
}

TEST(WarnUnusedMembers, ATypoOfAMissingFixedMemberIsOneEvenAsAnObject) {
  LogCapture log;
  Json conf = testing::config_with_groups(Json{{"groupa", {"channel1"}}});
  conf["tv_sheet_mapping"] = conf["tv_sheet_mappings"];
  conf.erase("tv_sheet_mappings");
  warn_unused_members(conf);
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{"config.json: member \"tv_sheet_mapping\" is not used by "
                                                      "spotplan; did you mean \"tv_sheet_mappings\"?"}));
  EXPECT_TRUE(layouts_for_other_sheets(conf).empty());
}

TEST(CommentMembers, ByNameOrByTheirFirstCharacters) {
  for (const char* name : {"comment", "Comments", "NOTE", "notes", "description", "_author", "//", "// why"}) {
    EXPECT_TRUE(is_comment_member(name)) << name;
  }
  for (const char* name : {"col_note", "commentary", "/x", "brief"}) EXPECT_FALSE(is_comment_member(name)) << name;
  // Where names are sheet and channel names, "Notes" may be a sheet.
  EXPECT_FALSE(is_comment_name("Notes"));
  EXPECT_TRUE(is_comment_name("_Notes"));
}

TEST(WarnUnusedMembers, LeavesWhatTheReadersReportToThem) {
  LogCapture log;
  warn_unused_members(Json::array());
  warn_unused_members(Json{{"brief", 3}, {"sheet_plan_mappings", {{"sheet", 7}}}, {"tv_groups", "x"}});
  EXPECT_TRUE(log.warnings().empty());
}

}  // namespace
}  // namespace spotplan
