// Campaigns as planners make them and the mistakes they make, through the binary: good
// campaigns that must plan, and mistakes that must be named, once planning and once with
// --check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "e2e_campaign.h"
#include "inputs/text.h"
#include "workbook/workbook_fixtures.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

const std::string channel1_line = "channel1       \tSuccess";
const std::string channel2_line = "channel2       \tSuccess";
const std::string channel3_line = "channel3       \tSuccess";

RunResult plan(const Campaign& campaign, const TempDir& dir, const std::vector<std::string>& arguments = {}) {
  write_campaign(campaign, dir.path());
  return run_spotplan_in(dir.path(), arguments);
}

bool contains_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The line of a channel, by the name that the brief writes, in the results table of the
// log, its padding taken out.
std::string results_line(const RunResult& run, const std::string& name) {
  for (const std::string& line : run.log_lines()) {
    if (line.rfind(name + " ", 0) != 0 || line.find("  ") == std::string::npos) continue;
    std::string squeezed;
    for (const char c : line) {
      if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed.push_back(c);
    }
    return squeezed;
  }
  return "";
}

// The status that the Channels sheet of plan_report.xlsx gives the channel of that key (its
// columns: Channel, Key, Status).
std::string report_status(const fs::path& dir, const std::string& tv) {
  auto opened = workbook::open_workbook(dir / "plan_report.xlsx", workbook::Mode::cached_values);
  if (!opened) return "no report: " + opened.error;
  workbook::Sheet* channels = opened.workbook->sheet_by_name("Channels");
  if (channels == nullptr) return "no Channels sheet";
  for (int row = 1; row <= channels->last_row(); ++row) {
    if (is_text_equal(channels->cell(row, 2), tv)) return text_form(channels->cell(row, 3));
  }
  return "not listed";
}

// A channel that no group lists, or whose group has no buying conditions, is not planned:
// priced at 0 its plan would buy for nothing. It keeps its place in the log's brief and is
// listed in the results table and the report with why.
struct UnplannedCase {
  const char* name;
  Json tv_groups;
  std::string warning;
  std::string status;
};

void PrintTo(const UnplannedCase& c, std::ostream* os) { *os << c.name; }

class UnplannedChannelTest : public ::testing::TestWithParam<UnplannedCase> {};

TEST_P(UnplannedChannelTest, IsSkippedAndListedWithWhy) {
  const UnplannedCase& c = GetParam();
  Campaign campaign = clean_campaign();
  campaign.config["tv_groups"] = c.tv_groups;
  TempDir dir;
  const RunResult planned = plan(campaign, dir);
  EXPECT_EQ(planned.exit_status, 0) << planned.err;
  EXPECT_EQ(planned.out_lines(), (std::vector<std::string>{"Warning: " + c.warning, channel1_line, channel3_line}));
  EXPECT_EQ(planned.log.find("TV channel2 shows:"), std::string::npos);
  EXPECT_NE(planned.log.find("-----------------------------------\nchannel2\n"), std::string::npos);  // the brief
  EXPECT_EQ(results_line(planned, "Channel 2"), "Channel 2 " + c.status);
  EXPECT_EQ(report_status(dir.path(), "channel2"), c.status);
  // Its rows keep what the blank plan holds: the preselected A of row 6, nothing else.
  const auto plan_out = open_plan_out(dir.path());
  const workbook::Sheet& shared = *plan_out->sheet_by_name("Shared");
  std::vector<std::string> row6(campaign_days, "");
  row6[4] = "A";
  EXPECT_EQ(day_texts(shared, 6), row6);
  for (const int row : {7, 8}) EXPECT_EQ(day_texts(shared, row), std::vector<std::string>(campaign_days, ""));

  TempDir check_dir;
  const RunResult checked = plan(campaign, check_dir, {"--check"});
  EXPECT_EQ(checked.exit_status, 1);
  EXPECT_EQ(checked.out_lines(), (std::vector<std::string>{
                                     "Warning: " + c.warning,
                                     "channel1       \t3 shows on sheet \"Shared\"",
                                     "channel2       \t" + c.status,
                                     "channel3       \t3 shows on sheet \"Channel 3\"",
                                     "Check done: 2 channels ready to plan, 1 warning.",
                                 }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnplannedChannelTest,
    ::testing::Values(
        UnplannedCase{"NoGroup", Json{{"groupa", {"channel1"}}, {"groupb", {"channel3"}}},
                      "TV \"channel2\" is not associated with any TV group inside config.json. Skipping it.",
                      "not planned: no TV group"},
        UnplannedCase{"NoBuyingConditions",
                      Json{{"groupa", {"channel1"}}, {"groupc", {"channel2"}}, {"groupb", {"channel3"}}},
                      "TV group \"groupc\" associated with TV \"channel2\" does not have buying conditions inside "
                      "buying conditions. Skipping it.",
                      "not planned: no buying conditions"}),
    [](const auto& info) { return std::string(info.param.name); });

// Good campaigns that were refused or warned about: each plans as the unchanged folder
// does, and --check finds nothing to correct.
struct GoodCase {
  const char* name;
  std::function<void(Campaign&)> change;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodCampaignTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCampaignTest, PlansAndChecksWithoutAWord) {
  Campaign campaign = clean_campaign();
  GetParam().change(campaign);
  TempDir dir;
  const RunResult planned = plan(campaign, dir);
  EXPECT_EQ(planned.exit_status, 0) << planned.err;
  EXPECT_EQ(planned.out_lines(), (std::vector<std::string>{channel1_line, channel2_line, channel3_line}));
  EXPECT_EQ(planned.err, "");
  TempDir check_dir;
  const RunResult checked = plan(campaign, check_dir, {"--check"});
  EXPECT_EQ(checked.exit_status, 0) << checked.out;
  ASSERT_FALSE(checked.out_lines().empty());
  EXPECT_EQ(checked.out_lines().back(), "Check done: 3 channels ready to plan, nothing to correct.");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodCampaignTest,
    ::testing::Values(
        GoodCase{"CommentMembers",
                 [](Campaign& c) {
                   c.config["comment"] = "spring campaigns of 2026";
                   c.config["_author"] = {{"name", "planner"}};
                   c.config["brief"]["// row 9"] = "the first spot";
                   c.config["shared_plan"]["Notes"] = "one sheet for three channels";
                   c.config["header_plan"]["description"] = "Channel 3 alone";
                   c.config["tv_groups"]["_about"] = "from the 2026 contract";
                 }},
        GoodCase{"PlanLayoutForOtherSheets",
                 [](Campaign& c) {
                   c.config["hr"] = {{"col_tv", 2}, {"col_plan_start", 8}};
                   c.config["shared_plan_2025"] = c.config["shared_plan"];
                 }},
        GoodCase{"GroupKeysAsTheWorkbookWritesThem",
                 [](Campaign& c) {
                   c.config["tv_groups"] = {{"Group A", {"channel1", "channel2"}}, {"GROUP-B", {"channel3"}}};
                 }},
        GoodCase{"NonBreakingSpaceInAChannelName",
                 [](Campaign& c) { c.brief.set(brief_channel_row(1), 2, "Channel\u00a01"); }},
        GoodCase{"SheetNameWithAnAccentStoredApart",
                 [](Campaign& c) {
                   c.channel3.name = "Cha\u0308nnel 3";  // as some editors save it
                   c.config["tv_sheet_mappings"]["channel3"] = "Ch\u00e4nnel 3";
                   c.config["sheet_plan_mappings"] = {{"shared", "shared_plan"}, {"Ch\u00e4nnel 3", "header_plan"}};
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutsForOtherSheets, AreNotedByTheCheck) {
  Campaign campaign = clean_campaign();
  campaign.config["hr"] = {{"col_tv", 2}};
  TempDir dir;
  const RunResult checked = plan(campaign, dir, {"--check"});
  EXPECT_EQ(checked.exit_status, 0);
  EXPECT_TRUE(contains_line(checked.out_lines(),
                            "Note: config.json: member \"hr\" is not read: no value of \"sheet_plan_mappings\" names "
                            "it, so it is kept as a plan layout for other sheets"))
      << checked.out;
}

// The XML of one cell of a sheet part, "" when the part has no such cell with content.
std::string cell_xml(const fs::path& file, const std::string& part, const std::string& ref) {
  const std::string xml = entry_text(file, part);
  const auto begin = xml.find("<c r=\"" + ref + "\"");
  const auto end = xml.find("</c>", begin);
  return begin == std::string::npos || end == std::string::npos ? "" : xml.substr(begin, end + 4 - begin);
}

// A day cell whose formula gives a spot label preselects that spot; plan_out.xlsx keeps the
// cell exactly as it is, formula and stored result, for a planned and for a failed channel.
TEST(FormulaPreselection, IsKeptAsItIsWhetherTheChannelIsPlannedOrFails) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed channel" : "planned channel");
    Campaign campaign = clean_campaign();
    if (fails) make_channel2_fail(campaign);
    SheetCells& cells = campaign.shared.cells;
    cells.set_formula(8, first_day_col + 3, "=\"A\"", std::string("A"));                              // M8
    cells.set_formula(8, first_day_col + 7, "=IF(F8>0,\"B\",\"\")", std::string("B"));                // Q8
    cells.set_formula(3, first_day_col + 1, "=IF($A$3=\"Channel 1\",\"A\",\"\")", std::string("A"));  // K3
    TempDir dir;
    const RunResult planned = plan(campaign, dir);
    EXPECT_EQ(planned.exit_status, 0) << planned.err;
    EXPECT_TRUE(contains_line(planned.out_lines(), channel1_line)) << planned.out;
    EXPECT_TRUE(contains_line(planned.out_lines(), fails ? "channel2       \tFailed" : channel2_line)) << planned.out;
    const std::string part = "xl/worksheets/sheet1.xml";
    for (const char* ref : {"M8", "Q8", "K3"}) {
      const std::string blank = cell_xml(dir / "plan.xlsx", part, ref);
      EXPECT_NE(blank.find("<f>"), std::string::npos) << blank;
      EXPECT_EQ(cell_xml(dir / "plan_out.xlsx", part, ref), blank) << ref;
    }
    const auto plan_out = open_plan_out(dir.path());
    const workbook::Sheet& shared = *plan_out->sheet_by_name("Shared");
    EXPECT_EQ(day_texts(shared, 8)[3], "A");
    EXPECT_EQ(day_texts(shared, 8)[7], "B");
    EXPECT_EQ(day_texts(shared, 3)[1], "A");
    EXPECT_TRUE(shared.has_formula(8, first_day_col + 3));
    if (fails) {
      EXPECT_EQ(day_texts(shared, 8)[4], "");  // the failed channel's other cells are cleared
    }
  }
  Campaign campaign = clean_campaign();
  campaign.shared.cells.set_formula(8, first_day_col + 3, "=\"A\"", std::string("A"));
  TempDir dir;
  const RunResult checked = plan(campaign, dir, {"--check"});
  EXPECT_EQ(checked.exit_status, 0) << checked.out;
  EXPECT_EQ(checked.out_lines().back(), "Check done: 3 channels ready to plan, nothing to correct.");
}

// A preselection that no plan can keep is named with its cell and the rule it breaks before
// anything is solved; the run goes on, and the channel fails as before.
TEST(ImpossiblePreselection, IsNamedBeforeSolvingAndByTheCheck) {
  Campaign campaign = clean_campaign();
  campaign.shared.cells.set(3, 4, "1,2,3,4,5").set(3, first_day_col + 5, "A");  // Saturday, 6 June
  const std::string warning =
      "Warning: plan.xlsx sheet \"Shared\" cell O3: preselected spot A of tv channel1 on 2026-06-06 cannot air "
      "there: 2026-06-06 is a Saturday and the show airs on 1,2,3,4,5";
  TempDir dir;
  const RunResult planned = plan(campaign, dir);
  EXPECT_EQ(planned.exit_status, 0) << planned.err;
  ASSERT_FALSE(planned.out_lines().empty());
  EXPECT_EQ(planned.out_lines().front(), warning);
  EXPECT_TRUE(contains_line(planned.out_lines(), "channel1       \tFailed")) << planned.out;
  TempDir check_dir;
  const RunResult checked = plan(campaign, check_dir, {"--check"});
  EXPECT_EQ(checked.exit_status, 1);
  ASSERT_FALSE(checked.out_lines().empty());
  EXPECT_EQ(checked.out_lines().front(), warning);
  EXPECT_EQ(checked.out_lines().back(), "Check done: 3 channels ready to plan, 1 warning.");
}

// A name that matches nothing gets the one it is a slip of: a hyphen typed for the en dash
// of a sheet's name.
TEST(NamesThatMatchNothing, GetTheNearOne) {
  Campaign campaign = clean_campaign();
  campaign.channel3.name = "Channel \u2013 3";
  campaign.config["tv_sheet_mappings"]["channel3"] = "Channel - 3";
  campaign.config["sheet_plan_mappings"] = {{"shared", "shared_plan"}, {"channel3", "header_plan"}};
  const std::string warning = "Warning: There is no sheet for name Channel - 3. (did you mean \"Channel \u2013 3\"?)";
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--check"}}) {
    TempDir dir;
    const RunResult run = plan(campaign, dir, arguments);
    EXPECT_EQ(run.exit_status, arguments.empty() ? 0 : 1) << run.out << run.err;
    ASSERT_FALSE(run.out_lines().empty());
    EXPECT_EQ(run.out_lines().front(), warning);
    EXPECT_FALSE(contains_line(run.out_lines(), channel3_line));
  }
}

// Escape and bell characters from a workbook text never reach the terminal or the log raw.
TEST(InputTexts, ReachTheConsoleAndTheLogEscaped) {
  Campaign campaign = clean_campaign();
  campaign.brief.set(brief_channel_row(2), 2, "Channel\x1b]0;owned\x07 2");  // retitles a terminal
  campaign.shared.cells.set(3, 5, "P\x1b[8mT");                              // hides what follows
  TempDir dir;
  const RunResult planned = plan(campaign, dir);
  EXPECT_EQ(planned.exit_status, 0) << planned.err;
  for (const std::string* text : {&planned.out, &planned.err, &planned.log}) {
    EXPECT_EQ(text->find_first_of("\x1b\x07"), std::string::npos) << *text;
  }
  EXPECT_TRUE(contains_line(planned.out_lines(),
                            "Warning: TV \"channel\\x1b]0;owned\\x072\" is not associated with any TV group inside "
                            "config.json. Skipping it."))
      << planned.out;
  EXPECT_TRUE(contains_line(planned.out_lines(),
                            "Warning: Unrecognized value for prime time P\\x1b[8mT for show noon and tv channel1 time "
                            "start 12.0 (plan.xlsx sheet \"Shared\" cell E3)"))
      << planned.out;
  TempDir check_dir;
  const RunResult checked = plan(campaign, check_dir, {"--check"});
  EXPECT_EQ(checked.exit_status, 1);
  for (const std::string* text : {&checked.out, &checked.err, &checked.log}) {
    EXPECT_EQ(text->find_first_of("\x1b\x07"), std::string::npos) << *text;
  }
  EXPECT_NE(checked.out.find("channel\\x1b]0;owned\\x072"), std::string::npos) << checked.out;
}

}  // namespace
}  // namespace spotplan::testing
