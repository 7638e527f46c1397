// plan_report.xlsx and the results table of whole runs: every figure of the report counted
// again from the labels in plan_out.xlsx and the inputs; a report only beside the plan it
// describes; and a redirected console that prints what it always printed.
#include <date/date.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>
#include <regex>

#include "e2e_campaign.h"
#include "generated_campaign.h"
#include "inputs/brief_reader.h"
#include "inputs/buying_conditions_reader.h"
#include "inputs/plan_reader.h"
#include "placement/campaign_calendar.h"
#include "placement/prices.h"
#include "run/brief_checks.h"
#include "spawned_run.h"
#include "support/log_capture.h"

namespace spotplan::testing {
namespace {

// A channel's figures, counted here from the day cells of plan_out.xlsx: read back by the
// plan reader, every label there is a "preselected" spot of its show and day.
struct Counted {
  int airings = 0;
  std::vector<double> spot_airings;
  double grps = 0, pt_grps = 0, trps = 0, pt_trps = 0, selling = 0, buying = 0;
  std::map<std::int64_t, double> week_selling, week_grps, week_airings, week_days;
  std::vector<double> day_airings;
  std::vector<int> show_airings;  // per show row
  int preselected_kept = 0;       // labels of plan.xlsx that plan_out.xlsx keeps
};

struct Inputs {
  Json conf;
  BriefInfo brief;
};

Inputs read_inputs(const std::filesystem::path& dir) {
  Inputs in;
  in.conf = read_config((dir / "config.json").string());
  auto brief_wb = workbook::open_workbook(dir / "brief.xlsx", workbook::Mode::cached_values);
  in.brief = extract_brief(brief_wb.workbook->active_sheet(), in.conf["brief"]);
  const date::year_month_day start{*in.brief.start_date};
  auto buying_wb = workbook::open_workbook(dir / "buying_conditions.xlsx", workbook::Mode::cached_values);
  const BuyingConditions conditions = extract_buying_conditions(buying_wb.workbook->active_sheet(), in.conf,
                                                                static_cast<int>(static_cast<unsigned>(start.month())));
  assign_buying_conditions(in.brief, in.conf["tv_groups"], conditions);
  return in;
}

Counted count_written_plan(const Inputs& in, const std::string& tv, workbook::Workbook& plan_out,
                           workbook::Workbook& plan) {
  const auto found = get_conf_sheet(tv, in.conf, plan_out);
  EXPECT_TRUE(found) << tv;
  const std::vector<ShowInfo> shows = extract_tv_shows_info(*found->sheet, tv, *found->layout, in.brief);
  const auto blank = get_conf_sheet(tv, in.conf, plan);
  const std::vector<ShowInfo> blank_shows = extract_tv_shows_info(*blank->sheet, tv, *blank->layout, in.brief);
  const TVInfo& tv_info = in.brief.tvs_info.at(tv);
  const PriceMatrix selling = show_spot_selling_prices(tv, tv_info, in.brief.spots_info, shows);
  const PriceMatrix buying = show_spot_buying_prices(tv, tv_info, in.brief.spots_info, shows);
  const int day_cnt = campaign_day_count(*in.brief.start_date, *in.brief.end_date);
  Counted c;
  c.spot_airings.assign(in.brief.spots_info.size(), 0);
  c.day_airings.assign(static_cast<std::size_t>(day_cnt), 0);
  for (int j = 0; j < day_cnt; ++j) ++c.week_days[iso_week_number(*in.brief.start_date + std::chrono::days{j})];
  c.show_airings.assign(shows.size(), 0);
  for (std::size_t i = 0; i < shows.size(); ++i) {
    for (int j = 0; j < day_cnt; ++j) {
      const int k = shows[i].preselected_spots[static_cast<std::size_t>(j)];
      if (k < 0) continue;
      ++c.show_airings[i];
      if (blank_shows[i].preselected_spots[static_cast<std::size_t>(j)] == k) ++c.preselected_kept;
      const double grp = shows[i].cpp_coef, trp = shows[i].cpp_target_coef;
      const bool pt = shows[i].pt.value_or(false);
      const double price = selling[i][static_cast<std::size_t>(k)];
      const std::int64_t week = iso_week_number(*in.brief.start_date + std::chrono::days{j});
      ++c.airings;
      ++c.spot_airings[static_cast<std::size_t>(k)];
      ++c.day_airings[static_cast<std::size_t>(j)];
      c.grps += grp;
      c.trps += trp;
      c.pt_grps += pt ? grp : 0;
      c.pt_trps += pt ? trp : 0;
      c.selling += price;
      c.buying += buying[i][static_cast<std::size_t>(k)];
      c.week_selling[week] += price;
      c.week_grps[week] += grp;
      ++c.week_airings[week];
    }
  }
  return c;
}

std::string text_at(const workbook::Sheet& sheet, int row, int col) {
  const Value v = sheet.cell(row, col);
  const auto* text = std::get_if<std::string>(&v);
  return text ? *text : "";
}

// Header text -> column; no-break spaces read as plain ones.
std::map<std::string, int> header_columns(const workbook::Sheet& sheet) {
  std::map<std::string, int> columns;
  for (int col = 1; !is_empty(sheet.cell(2, col)); ++col) {
    columns[std::regex_replace(text_at(sheet, 2, col), std::regex("\u00A0"), " ")] = col;
  }
  return columns;
}

int row_of(const workbook::Sheet& sheet, const std::string& first, int second = -1) {
  for (int row = 3; row <= sheet.last_row(); ++row) {
    if (text_at(sheet, row, 1) == first && (second < 0 || number_of(sheet.cell(row, 2)) == second)) return row;
  }
  ADD_FAILURE() << "no row " << first << " " << second << " in " << sheet.name();
  return 0;
}

// "Buy budget" and "Sell budget" of each channel's summary line in the log.
std::map<std::string, std::pair<double, double>> summary_budgets(const std::string& log) {
  std::map<std::string, std::pair<double, double>> budgets;
  const std::regex line(R"(TV:(\S+) .*Buy budget: *(-?[0-9.]+)  Sell budget: *(-?[0-9.]+))");
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    budgets[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
  }
  return budgets;
}

TEST(ReportRun, EveryFigureOfTheDemoReportMatchesThePlanWritten) {
  TempDir dir;
  copy_demo_folder(dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;

  LogCapture reading_log;  // the plan reader's notes go to a log of the test's own
  const Inputs in = read_inputs(dir.path());
  const auto plan_out = open_plan_out(dir.path());
  auto blank = workbook::open_workbook(dir / "plan.xlsx", workbook::Mode::cached_values);
  ASSERT_TRUE(blank) << blank.error;
  auto opened = workbook::open_workbook(dir / "plan_report.xlsx", workbook::Mode::cached_values);
  ASSERT_TRUE(opened) << opened.error;
  workbook::Workbook& report = *opened.workbook;
  const workbook::Sheet& channels = *report.sheet_by_name("Channels");
  const workbook::Sheet& weeks = *report.sheet_by_name("Weeks");
  const workbook::Sheet& days = *report.sheet_by_name("Days");
  const workbook::Sheet& shows = *report.sheet_by_name("Shows");
  auto col = header_columns(channels);
  auto week_col = header_columns(weeks);
  auto show_col = header_columns(shows);
  int preselected = 0;
  const auto budgets = summary_budgets(run.log);

  double total_selling = 0.0;
  for (const auto& [tv, tv_info] : in.brief.tvs_info) {
    SCOPED_TRACE(tv);
    const Counted c = count_written_plan(in, tv, *plan_out, *blank.workbook);
    ASSERT_GT(c.airings, 0);
    total_selling += c.selling;
    preselected += c.preselected_kept;
    // The channel as the brief writes it, its key beside it.
    const std::string name = tv_info.brief_name;
    ASSERT_NE(name, tv);
    const int row = row_of(channels, name);
    EXPECT_EQ(text_at(channels, row, col.at("Key")), tv);
    const auto at = [&](const std::string& header) { return number_of(channels.cell(row, col.at(header))); };
    // Every channel of the example ends within its gap.
    EXPECT_EQ(text_at(channels, row, col["Status"]), "Optimal");
    EXPECT_EQ(at("Airings"), c.airings);
    for (std::size_t k = 0; k < in.brief.spots_info.size(); ++k) {
      EXPECT_EQ(at("Airings " + in.brief.spots_info[k].lab), c.spot_airings[k]) << k;
    }
    EXPECT_NEAR(at("GRPs"), c.grps, 1e-9);
    EXPECT_NEAR(at("PT GRPs"), c.pt_grps, 1e-9);
    EXPECT_NEAR(at("NPT GRPs"), c.grps - c.pt_grps, 1e-9);
    EXPECT_NEAR(at("TRPs"), c.trps, 1e-9);
    EXPECT_NEAR(at("PT TRPs"), c.pt_trps, 1e-9);
    EXPECT_NEAR(at("NPT TRPs"), c.trps - c.pt_trps, 1e-9);
    EXPECT_NEAR(at("PT share"), c.pt_grps / c.grps, 1e-12);
    EXPECT_EQ(at("PT share target"), in.brief.pt_share.value);
    EXPECT_NEAR(at("Affinity"), c.trps / c.grps, 1e-12);
    EXPECT_EQ(at("Affinity target"), tv_info.target_aff.value);
    EXPECT_EQ(text_at(channels, row, col["Affinity met"]), c.trps >= tv_info.target_aff.value * c.grps ? "yes" : "no");
    if (tv_info.target_grp) {
      EXPECT_EQ(at("GRP target"), tv_info.target_grp->value);
      EXPECT_NEAR(at("GRPs of target"), c.grps / tv_info.target_grp->value, 1e-12);
      EXPECT_EQ(text_at(channels, row, col["GRP target met (95 %)"]),
                c.grps >= 0.95 * tv_info.target_grp->value ? "yes" : "no");
    } else {
      EXPECT_TRUE(is_empty(channels.cell(row, col["GRP target"])));
    }
    const double budget = tv_info.client_budget_eur.value;
    EXPECT_EQ(at("Client budget"), budget);
    EXPECT_NEAR(at("Selling floor (98 %)"), 0.98 * budget, 1e-9);
    EXPECT_NEAR(at("Selling ceiling (102 %)"), 1.02 * budget, 1e-9);
    EXPECT_NEAR(at("Selling value"), c.selling, 1e-6);
    EXPECT_NEAR(at("Selling of budget"), c.selling / budget, 1e-12);
    EXPECT_EQ(text_at(channels, row, col["In budget window"]),
              c.selling >= 0.98 * budget && c.selling <= 1.02 * budget ? "yes" : "no");
    EXPECT_NEAR(at("Buying cost"), c.buying, 1e-6);
    EXPECT_NEAR(at("Margin"), c.selling - c.buying, 1e-6);
    EXPECT_NEAR(at("Margin of selling"), (c.selling - c.buying) / c.selling, 1e-12);
    // The solver's own figures of the summary line tell the same plan, to the cent.
    EXPECT_NEAR(budgets.at(tv).first, c.buying, 0.005 + 1e-9);
    EXPECT_NEAR(budgets.at(tv).second, c.selling, 0.005 + 1e-9);

    for (const auto& [week, share] : in.brief.week_budgets_share) {
      SCOPED_TRACE(week);
      const int wrow = row_of(weeks, name, static_cast<int>(week));
      const auto w = [&](const char* header) { return number_of(weeks.cell(wrow, week_col.at(header))); };
      EXPECT_EQ(w("Days"), c.week_days.count(week) ? c.week_days.at(week) : 0);
      EXPECT_EQ(w("Airings"), c.week_airings.count(week) ? c.week_airings.at(week) : 0);
      EXPECT_NEAR(w("GRPs"), c.week_grps.count(week) ? c.week_grps.at(week) : 0, 1e-9);
      const double week_selling = c.week_selling.count(week) ? c.week_selling.at(week) : 0;
      EXPECT_NEAR(w("Selling value"), week_selling, 1e-6);
      EXPECT_NEAR(w("Planned share"), week_selling / c.selling, 1e-12);
      EXPECT_EQ(w("Brief share"), share);
      EXPECT_NEAR(w("Week budget"), share * budget, 1e-9);
      EXPECT_NEAR(w("Week cap (120 %)"), 1.2 * share * budget, 1e-9);
      EXPECT_EQ(text_at(weeks, wrow, week_col.at("Under cap")),
                week_selling <= 1.2 * share * budget + 1e-6 ? "yes" : "no");
    }
    // The Shows sheet: the written labels show by show, and a total that is the channel's.
    const int first_show = row_of(shows, name);
    for (std::size_t i = 0; i < c.show_airings.size(); ++i) {
      EXPECT_EQ(number_of(shows.cell(first_show + static_cast<int>(i), show_col.at("Airings"))), c.show_airings[i])
          << "show " << i;
    }
    const int show_total = first_show + static_cast<int>(c.show_airings.size());
    EXPECT_EQ(text_at(shows, show_total, show_col.at("Show")), "Total");
    EXPECT_EQ(number_of(shows.cell(show_total, show_col.at("Airings"))), c.airings);
    EXPECT_EQ(number_of(shows.cell(show_total, show_col.at("Preselected"))), c.preselected_kept);
    EXPECT_EQ(number_of(shows.cell(show_total, show_col.at("Added"))), c.airings - c.preselected_kept);
    EXPECT_EQ(at("Preselected airings"), c.preselected_kept);
    EXPECT_NEAR(number_of(shows.cell(show_total, show_col.at("GRPs"))), c.grps, 1e-9);
    EXPECT_NEAR(number_of(shows.cell(show_total, show_col.at("Buying cost"))), c.buying, 1e-6);
    EXPECT_NEAR(number_of(shows.cell(show_total, show_col.at("Selling value"))), c.selling, 1e-6);
    const int drow = row_of(days, name);
    for (std::size_t j = 0; j < c.day_airings.size(); ++j) {
      EXPECT_EQ(number_of(days.cell(drow, static_cast<int>(j) + 2)), c.day_airings[j]) << "day " << j;
    }
  }
  const int total = row_of(channels, "Total");
  EXPECT_NEAR(number_of(channels.cell(total, col["Selling value"])), total_selling, 1e-6);
  EXPECT_GT(preselected, 0);  // the example preselects airings
  EXPECT_EQ(number_of(channels.cell(total, col["Preselected airings"])), preselected);
}

// A report from an earlier run, beside that run's plan_out.xlsx, is replaced only once a new
// run has saved its plan; a run that stops before its save leaves both as they were.
struct StaleCase {
  const char* what;
  void (*break_inputs)(Campaign&, const std::filesystem::path&);
};

void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.what; }

class StaleReport : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleReport, NeverStandsBesideAnotherPlan) {
  TempDir dir;
  Campaign campaign = standard_campaign();
  write_campaign(campaign, dir.path());
  ASSERT_EQ(run_spotplan(dir.path()).exit_status, 0);
  const std::string earlier_plan = read_file(dir / "plan_out.xlsx");
  ASSERT_TRUE(std::filesystem::exists(dir / "plan_report.xlsx"));
  const std::string earlier_report = read_file(dir / "plan_report.xlsx");

  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().rfind("log_", 0) == 0) std::filesystem::remove(entry.path());
  }
  GetParam().break_inputs(campaign, dir.path());
  const RunResult run = run_spotplan(dir.path());
  EXPECT_EQ(run.exit_status, 1) << run.out << run.err;
  EXPECT_EQ(read_file(dir / "plan_out.xlsx"), earlier_plan);
  EXPECT_EQ(read_file(dir / "plan_report.xlsx"), earlier_report);
  // No table in a run that stopped: the log ends with the error.
  EXPECT_EQ(run.log_lines().back().rfind("Error: ", 0), 0u) << run.log_lines().back();
}

INSTANTIATE_TEST_SUITE_P(Runs, StaleReport,
                         ::testing::Values(StaleCase{"an error once the plans were read",
                                                     [](Campaign& c, const std::filesystem::path& dir) {
                                                       set_brief_weeks(c, {{23, 7}, {24, 7}, {25, 7}, {26, 7}});
                                                       write_campaign(c, dir);
                                                     }},
                                           StaleCase{"an error before the plans were read",
                                                     [](Campaign&, const std::filesystem::path& dir) {
                                                       std::filesystem::remove(dir / "buying_conditions.xlsx");
                                                     }}));

TEST(ReportRun, RedirectedOutputPrintsNoTableButTheLogEndsWithIt) {
  TempDir dir;
  Campaign campaign = standard_campaign();
  make_channel2_fail(campaign);
  write_campaign(campaign, dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  // Exactly what a run printed before there was a report: the status lines, why channel2
  // has no plan (its own test is in the placement tests) and the closing warning.
  std::vector<std::string> out = run.out_lines();
  // And before anything is solved, the preselections that cannot air.
  EXPECT_GT(erase_preselection_warnings(out), 1u) << run.out;
  ASSERT_GE(out.size(), 4u) << run.out;
  EXPECT_TRUE(out[3].starts_with("Warning: channel2: ")) << out[3];
  std::erase_if(out, [](const std::string& line) { return line.starts_with("Warning: channel2: "); });
  EXPECT_EQ(out, (std::vector<std::string>{
                     "Warning: Missing sheet mapping for tv channel4, so skipping it.",
                     "channel1       \tSuccess",
                     "channel2       \tFailed",
                     "channel3       \tSuccess",
                     "Warning: Some of TVs were not solved, for all those that failed, check following: ",
                     "1) check if your target GRP and TRP are reachable -- try to run with empty target for GRP in "
                     "brief; ",
                     "2) check if target affinity is unrealistic, e.g. trying to get squeeze high affinity although "
                     "most of TV shows have low -- watch their distribution over PT/NPT, as well;",
                     "3) check if you have some pre-selected spots in blank plan; ",
                     "4) check if max airings in 3 days parameter is too restrictive -- it might be the case for some "
                     "TVs; ",
                     "5) check if the budget is below price of a single GRP; ",
                     "6) check if budgets per ISO week are too tight, this can be problematic when budgets are low; ",
                 }));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir / "plan_report.xlsx"));

  // The log closes with the warning, the table and the files written.
  const auto log = run.log_lines();
  const auto warning = std::find(log.begin(), log.end(),
                                 "6) check if budgets per ISO week are too tight, this can be "
                                 "problematic when budgets are low; ");
  ASSERT_NE(warning, log.end());
  const std::vector<std::string> tail(warning + 1, log.end());
  ASSERT_EQ(tail.size(), 10u) << run.log;
  EXPECT_EQ(tail[0], "");
  EXPECT_TRUE(std::regex_match(tail[1], std::regex("Channel +Status +Airings +GRPs +GRP target +Affinity +Buying cost "
                                                   "+Selling value +Rules +PT off +Week lag +Daily diff +Marks")))
      << tail[1];
  EXPECT_TRUE(
      std::regex_match(tail[2], std::regex(R"(Channel 1 +Optimal +\d+ +[\d.,]+ +none +[\d.]+ )"
                                           R"(+[\d.,]+ +[\d.,]+ +met +[-+]?\d+\.\d pts +-?\d+\.\d pts +\d+.*)")))
      << tail[2];
  EXPECT_TRUE(std::regex_match(tail[3], std::regex("Channel 2 +Infeasible"))) << tail[3];
  EXPECT_EQ(tail[4].rfind("Channel 3 ", 0), 0u) << tail[4];
  EXPECT_EQ(tail[5].rfind("Total ", 0), 0u) << tail[5];
  EXPECT_EQ(tail[6], "");
  const std::string folder = std::filesystem::canonical(dir.path()).string();
  EXPECT_EQ(tail[7], "Plan:    " + folder + "/plan_out.xlsx");
  EXPECT_EQ(tail[8], "Report:  " + folder + "/plan_report.xlsx");
  EXPECT_TRUE(std::regex_match(tail[9], std::regex("Log:     " + folder + R"(/log_\d{4}(_\d\d){5}\.txt)"))) << tail[9];
}

// A report that cannot be written, here for the file-size limit as it would be for a full
// disk: one warning names plan_report.xlsx and the reason, nothing of the report library
// reaches the error stream, and no report or temporary file is left.
TEST(ReportRun, AReportThatCannotBeWrittenIsOneWarningNamingItAndTheReason) {
  TempDir dir;
  generated::CampaignShape shape;
  shape.channels = 8;
  shape.shows = 10;
  shape.spots = 1;
  shape.days = 7;
  generated::write_campaign(shape, dir.path());
  // A run without a limit gives the sizes; eight channels of few shows make a report larger
  // than the plan, so that a limit between the two lets the plan through but not the report.
  const RunResult unlimited = run_spotplan(dir.path());
  ASSERT_EQ(unlimited.exit_status, 0) << unlimited.out << unlimited.err;
  const auto plan_size = std::filesystem::file_size(dir / "plan_out.xlsx");
  const auto report_size = std::filesystem::file_size(dir / "plan_report.xlsx");
  ASSERT_LT(plan_size + 1000, report_size);
  const std::vector<std::string> inputs_and_outputs = {
      "brief.xlsx", "buying_conditions.xlsx", "config.json", "log",
      "plan.xlsx",  "plan_out.xlsx",          "stderr.txt",  "stdout.txt"};
  for (const auto& log : log_files(dir.path())) std::filesystem::remove(log);
  std::filesystem::remove(dir / "plan_out.xlsx");
  std::filesystem::remove(dir / "plan_report.xlsx");

  SpawnedRun run(dir.path(), (plan_size + report_size) / 2);
  const RunEnd end = run.wait(std::chrono::seconds(300));
  ASSERT_FALSE(end.timed_out);
  EXPECT_EQ(end.exit_status, 0);
  EXPECT_EQ(end.err, "");
  std::vector<std::string> expected = unlimited.out_lines();
  expected.push_back("Warning: cannot write plan_report.xlsx: File too large");
  EXPECT_EQ(end.out, fmt::format("{}\n", fmt::join(expected, "\n")));
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    entries.push_back(name.starts_with("log_") ? "log" : name);
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, inputs_and_outputs);
}

}  // namespace
}  // namespace spotplan::testing
