#include "inputs/records.h"

#include <gtest/gtest.h>

#include <date/date.h>
#include <algorithm>

namespace spotplan {
namespace {

using namespace std::chrono;

BriefInfo two_spots_one_channel_two_weeks() {
  BriefInfo b;
  b.advertiser = std::string("Acme");
  b.brand = std::string("Fizz");
  b.campaign = std::string("Spring");
  b.start_date = sys_days{2024y / 5 / 1};
  b.end_date = sys_days{2024y / 5 / 31};
  b.budget_eur = std::int64_t{100000};
  b.pt_share = 0.35;
  b.max_same_show_in_3_days = 2;
  b.spots_info.push_back({"A", std::string("Spot one"), Number::whole(30), Number(0.6), sys_days{2024y / 5 / 1},
                          sys_days{2024y / 5 / 31}});
  b.spots_info.push_back({"B", std::string("Spot two"), Number::whole(15), Number(0.4), sys_days{2024y / 5 / 1},
                          sys_days{2024y / 5 / 20}});
  TVInfo tv;
  tv.name = "channel1";
  tv.client_budget_eur = Number::whole(50000);
  tv.cpp_selling_eur = 12.5;
  tv.scoef_selling = 1.1;
  tv.target_aff = 0.9;
  tv.pause_start = DateTime{sys_days{2024y / 5 / 10}};
  b.tvs_info["channel1"] = tv;
  b.week_budgets_share[18] = 0.75;
  b.week_budgets_share[19] = 0.25;
  return b;
}

TEST(RecordDumps, BriefWithTwoSpotsOneChannelTwoWeeks) {
  const std::string text = dump(two_spots_one_channel_two_weeks());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 51);
  const std::string sep(35, '-');
  const std::string expected_start =
      "advertiser: Acme\nbrand: Fizz\ncampaign: Spring\nstart_date: 2024-05-01\nend_date: 2024-05-31\n"
      "budget_eur: 100000\nexch_rate: None\npt_share: 0.35\nmax_same_show_in_3_days: 2\n" +
      sep + "\nspots_info:\n" + sep + "\nlab: A\nname: Spot one\nduration: 30\nshare: 0.6\n";
  EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
  const std::string expected_end = sep + "\nweek_budgets_share:\n" + sep + "\n18 -> 0.75\n19 -> 0.25";
  EXPECT_EQ(text.substr(text.size() - expected_end.size()), expected_end);
}

TEST(RecordDumps, ChannelWithDefaultsAndHalfAPause) {
  TVInfo tv = two_spots_one_channel_two_weeks().tvs_info["channel1"];
  EXPECT_EQ(dump(tv),
            "name: channel1\nclient_budget_eur: 50000\nshare: None\ncpp_selling_eur: 12.5\n"
            "cpp_buying_npt_eur: 0\ncpp_buying_pt_eur: 0\nscoef_selling: 1.1\nscoef_buying: 1\npcoef: None\n"
            "target_grp: None\ntarget_sov: None\ntarget_aff: 0.9\ntarget_trp: None\n"
            "pause_start: 2024-05-10 00:00:00\npause_end: None\ntvc_scaling: None");
}

TEST(RecordDumps, SpotShowsDatesWithoutTime) {
  const SpotInfo spot = two_spots_one_channel_two_weeks().spots_info[1];
  EXPECT_EQ(dump(spot),
            "lab: B\nname: Spot two\nduration: 15\nshare: 0.4\nspot_start_date: 2024-05-01\n"
            "spot_end_date: 2024-05-20");
}

TEST(InsertionMap, ReplacingKeepsTheFirstPlace) {
  InsertionMap<std::string, int> m;
  m["b"] = 1;
  m["a"] = 2;
  m["b"] = 3;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m.begin()->first, "b");
  EXPECT_EQ(m.begin()->second, 3);
}

}  // namespace
}  // namespace spotplan
