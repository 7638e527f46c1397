#include "run/brief_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/log_capture.h"

namespace spotplan {
namespace {

using namespace std::chrono;
using spotplan::testing::capture_run;
using spotplan::testing::CapturedRun;
using spotplan::testing::LogCapture;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class DriverStepsTest : public ::testing::Test {
 protected:
  // The console output of a call that must end the run.
  std::string aborted_output(const std::function<void()>& step) {
    const CapturedRun run = capture_run(step);
    EXPECT_TRUE(run.aborted);
    return run.out;
  }

  LogCapture log_;
};

BriefInfo valid_brief() {
  BriefInfo b;
  b.advertiser = std::string("Acme");
  b.brand = std::string("Fizz");
  b.campaign = std::string("Spring");
  b.start_date = sys_days{2024y / 3 / 28};
  b.end_date = sys_days{2024y / 3 / 31};
  b.spots_info.push_back({"A", std::string("Spot"), Number::whole(30), Number(1.0), *b.start_date, *b.end_date});
  b.tvs_info["tva"].name = "tva";
  b.tvs_info["tvb"].name = "tvb";
  return b;
}

const std::string mandatory =
    "Error: Client name, brand name, campaign name, start and end campaign date, and spot info are mandatory. They "
    "should be supplied inside cover page sheet of the plan. (";

const BriefPlaces places{"brief.xlsx", "C1", "C2", "C3", "C4", "C5", "B9"};

// Each message names the cell at fault after its text.
TEST_F(DriverStepsTest, BriefChecks) {
  const std::string same_month = "Error: Start and end date of campaign must belong to the same month. ";
  const struct {
    const char* what;
    void (*change)(BriefInfo&);
    std::string console;
  } cases[] = {
      {"no advertiser", [](BriefInfo& b) { b.advertiser = Value{}; },
       mandatory + "brief.xlsx cell C1 holds no advertiser)\n"},
      {"no campaign", [](BriefInfo& b) { b.campaign = Value{}; },
       mandatory + "brief.xlsx cell C3 holds no campaign name)\n"},
      {"no start", [](BriefInfo& b) { b.start_date.reset(); }, mandatory + "brief.xlsx cell C4 holds no start date)\n"},
      {"no spots", [](BriefInfo& b) { b.spots_info.clear(); }, mandatory + "brief.xlsx cell B9 holds no spot name)\n"},
      {"no channels", [](BriefInfo& b) { b.tvs_info.clear(); },
       mandatory + "brief.xlsx: the channel table holds no channel to plan)\n"},
      {"28 March to 3 April", [](BriefInfo& b) { b.end_date = sys_days{2024y / 4 / 3}; },
       same_month + "(brief.xlsx cells C4 and C5: 2024-03-28 and 2024-04-03)\n"},
      {"same month of another year", [](BriefInfo& b) { b.end_date = sys_days{2025y / 3 / 31}; },
       same_month + "(brief.xlsx cells C4 and C5: 2024-03-28 and 2025-03-31)\n"},
      {"end before start", [](BriefInfo& b) { b.end_date = sys_days{2024y / 3 / 27}; },
       "Error: End date of campaign must not be before its start date. (brief.xlsx cells C4 and C5: "
       "2024-03-28 and 2024-03-27)\n"},
  };
  for (const auto& c : cases) {
    BriefInfo brief = valid_brief();
    c.change(brief);
    EXPECT_EQ(aborted_output([&] { check_brief(brief, places); }), c.console) << c.what;
  }
  CaptureStdout();
  check_brief(valid_brief(), places);
  EXPECT_EQ(GetCapturedStdout(), "");
}

BuyingConditions conditions_of(const std::string& group, double npt, double pt, double scoef) {
  BuyingConditions c;
  c.npt_prices[group] = {Value{npt}, 2, 2, "buying_conditions.xlsx"};
  c.pt_prices[group] = {Value{pt}, 3, 2, "buying_conditions.xlsx"};
  c.scoefs[group] = {Value{scoef}, 4, 2, "buying_conditions.xlsx"};
  return c;
}

// The arrays may write a channel as its key or as the brief writes its name.
TEST_F(DriverStepsTest, ChannelTakesTheFirstGroupThatListsItInAnySpelling) {
  BriefInfo brief = valid_brief();
  const Json groups = Json::parse(R"({"zeta": ["TV-A"], "alpha": ["tva", "TV b"]})");
  BuyingConditions c = conditions_of("zeta", 10, 20, 1.5);
  c.npt_prices["alpha"] = {Value{1.0}, 2, 3, "buying_conditions.xlsx"};
  c.pt_prices["alpha"] = {Value{2.0}, 3, 3, "buying_conditions.xlsx"};
  c.scoefs["alpha"] = {Value{std::int64_t{3}}, 4, 3, "buying_conditions.xlsx"};
  CaptureStdout();
  assign_buying_conditions(brief, groups, c);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(brief.tvs_info["tva"].cpp_buying_npt_eur.value, 10);
  EXPECT_EQ(brief.tvs_info["tva"].cpp_buying_pt_eur.value, 20);
  EXPECT_EQ(brief.tvs_info["tva"].scoef_buying.value, 1.5);
  EXPECT_EQ(brief.tvs_info["tvb"].cpp_buying_npt_eur.value, 1);
  EXPECT_TRUE(brief.tvs_info["tvb"].scoef_buying.is_whole);
}

TEST_F(DriverStepsTest, ChannelsWithoutConditionsAreNotPlannedAfterOneWarningEach) {
  BriefInfo brief = valid_brief();
  brief.tvs_info["tvc"].name = "tvc";
  const Json groups = Json::parse(R"({"Group-B": ["tvb"], "_about": "tvc is sold alone", "Group C": ["tv-c"]})");
  CaptureStdout();
  const auto unplanned = assign_buying_conditions(brief, groups, conditions_of("groupc", 1, 2, 3));
  const std::string expected =
      "Warning: TV \"tva\" is not associated with any TV group inside config.json. Skipping it.\n"
      "Warning: TV group \"Group-B\" associated with TV \"tvb\" does not have buying conditions inside buying "
      "conditions. Skipping it.\n";
  EXPECT_EQ(GetCapturedStdout(), expected);
  EXPECT_EQ(log_.text(), expected);
  EXPECT_EQ(unplanned, (std::map<std::string, std::string>{{"tva", "not planned: no TV group"},
                                                           {"tvb", "not planned: no buying conditions"}}));
  // The group "Group C" is matched in normalised form, as the workbook's "groupc".
  EXPECT_EQ(brief.tvs_info["tvc"].cpp_buying_npt_eur.value, 1);
}

TEST_F(DriverStepsTest, AChannelThatNoGroupListsGetsTheNearListedNameThatIsNoOtherChannel) {
  BriefInfo brief = valid_brief();
  brief.tvs_info["novaone"].name = "novaone";
  const Json groups = Json::parse(R"({"nova": ["nova-on", "tvb"], "other": ["tva"]})");
  CaptureStdout();
  assign_buying_conditions(brief, groups, conditions_of("nova", 1, 2, 3));
  EXPECT_EQ(GetCapturedStdout(),
            "Warning: TV group \"other\" associated with TV \"tva\" does not have buying conditions inside buying "
            "conditions. Skipping it.\n"
            "Warning: TV \"novaone\" is not associated with any TV group inside config.json. Skipping it. (did you "
            "mean \"nova-on\" in \"tv_groups\".\"nova\"?)\n");
}

TEST(ClosingWarning, SevenLinesWithTheirEndings) {
  const std::string text = unsolved_channels_warning();
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Some of TVs were not solved, for all those that failed, check following: ");
  EXPECT_EQ(lines[2].back(), ';');
  for (int i : {1, 3, 4, 5, 6}) EXPECT_EQ(lines[i].back(), ' ') << i;
  EXPECT_EQ(lines[6], "6) check if budgets per ISO week are too tight, this can be problematic when budgets are low; ");
}

}  // namespace
}  // namespace spotplan
