// The report workbook, read back through our own workbook reader: its sheets, the figures
// in their cells, the cached results of its total formulas and the ranges of its charts.
#include "report/report_workbook.h"

#include <gtest/gtest.h>

#include <map>

#include "report_fixture.h"
#include "support/raw_package.h"
#include "support/temp_dir.h"
#include "workbook/workbook.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

constexpr int header_row = 2;  // rows as a spreadsheet counts them, from 1
constexpr int first_row = 3;

double number_at(const workbook::Sheet& sheet, int row, int col) {
  const Value v = sheet.cell(row, col);
  EXPECT_TRUE(is_number(v)) << sheet.name() << " " << row << "," << col;
  return number_of(v);
}

std::string text_at(const workbook::Sheet& sheet, int row, int col) {
  const Value v = sheet.cell(row, col);
  const auto* text = std::get_if<std::string>(&v);
  return text ? *text : "";
}

// A header as read, its no-break spaces as plain ones.
std::string plain(const std::string& text) {
  const std::string no_break = "\u00A0";
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, no_break.size(), no_break) == 0) {
      out += ' ';
      at += no_break.size() - 1;
    } else {
      out += text[at];
    }
  }
  return out;
}

// Header text -> column, from the header row.
std::map<std::string, int> columns_of(const workbook::Sheet& sheet) {
  std::map<std::string, int> columns;
  for (int col = 1; !is_empty(sheet.cell(header_row, col)); ++col)
    columns[plain(text_at(sheet, header_row, col))] = col;
  return columns;
}

class ReportWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    channel_ = report_channel();
    // A second channel with the same shows, airing only the prime-time show on Monday.
    TVInfo second = channel_.brief.tvs_info.at("tva");
    second.name = "tvb";
    second.brief_name = "Kanal Östra";
    second.target_grp.reset();
    channel_.brief.tvs_info["tvb"] = second;
    LabelMatrix monday(3, std::vector<std::string>(7));
    monday[0][4] = "A";
    channels_ = {plan_figures("tva", "Optimal", channel_.brief, channel_.shows, channel_.labels),
                 figures_without_plan("tvfailed", "Infeasible"),
                 plan_figures("tvb", "Integer Feasible", channel_.brief, channel_.shows, monday)};
  }

  std::unique_ptr<workbook::Workbook> write_and_open(const std::vector<PlanFigures>& channels) {
    write_report_workbook(file_, channel_.brief, channels);
    auto opened = workbook::open_workbook(file_, workbook::Mode::cached_values);
    EXPECT_TRUE(opened) << opened.error;
    return std::move(opened.workbook);
  }

  TempDir dir_;
  std::filesystem::path file_ = dir_ / "plan_report.xlsx";
  ReportChannel channel_;
  std::vector<PlanFigures> channels_;
};

TEST_F(ReportWorkbook, ChannelsSheetHoldsTheFiguresAndTotals) {
  const auto wb = write_and_open(channels_);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_names(), (std::vector<std::string>{"Channels", "Weeks", "Days", "Shows", "Charts"}));
  const workbook::Sheet& sheet = *wb->sheet_by_name("Channels");
  EXPECT_EQ(text_at(sheet, 1, 1), "Greenleaf, Crunch, June: 2026-06-04 to 2026-06-10");
  auto col = columns_of(sheet);
  ASSERT_EQ(col.size(), 38u);
  const int tva = first_row, failed = first_row + 1, tvb = first_row + 2, total = first_row + 3;

  EXPECT_EQ(text_at(sheet, tva, col["Channel"]), "Télé Ä");
  EXPECT_EQ(text_at(sheet, tva, col["Key"]), "tva");
  EXPECT_EQ(text_at(sheet, tva, col["Status"]), "Optimal");
  EXPECT_EQ(text_at(sheet, tva, col["Rules"]), "missed: spot cap, week cap");
  EXPECT_EQ(text_at(sheet, tva, col["Marks"]), "PT +14.5 pts, week 24 -16.0 pts");
  for (const char* flag : {"Spot caps kept (102 %)", "Week caps kept (120 %)"}) {
    EXPECT_EQ(text_at(sheet, tva, col[flag]), "no") << flag;
  }
  const std::vector<std::pair<std::string, double>> tva_figures = {{"PT share off (pts)", 14.5},
                                                                   {"Largest week lag (pts)", -16},
                                                                   {"Lagging week", 24},
                                                                   {"Daily diff", 1},
                                                                   {"Airings", 6},
                                                                   {"Airings A", 3},
                                                                   {"Airings B", 3},
                                                                   {"Preselected airings", 1},
                                                                   {"GRPs", 11},
                                                                   {"PT GRPs", 6},
                                                                   {"NPT GRPs", 5},
                                                                   {"TRPs", 11.2},
                                                                   {"PT TRPs", 7.2},
                                                                   {"NPT TRPs", 4},
                                                                   {"PT share", 6 / 11.0},
                                                                   {"PT share target", 0.4},
                                                                   {"Affinity", 11.2 / 11},
                                                                   {"Affinity target", 0.9},
                                                                   {"GRP target", 10},
                                                                   {"GRPs of target", 1.1},
                                                                   {"Client budget", 125},
                                                                   {"Selling floor (98 %)", 122.5},
                                                                   {"Selling ceiling (102 %)", 127.5},
                                                                   {"Selling value", 125},
                                                                   {"Selling of budget", 1},
                                                                   {"Buying cost", 30},
                                                                   {"Margin", 95},
                                                                   {"Margin of selling", 0.76}};
  for (const auto& [header, value] : tva_figures) {
    ASSERT_TRUE(col.count(header)) << header;
    EXPECT_NEAR(number_at(sheet, tva, col[header]), value, 1e-9) << header;
  }
  for (const char* flag : {"Affinity met", "GRP target met (95 %)", "In budget window"}) {
    EXPECT_EQ(text_at(sheet, tva, col[flag]), "yes") << flag;
  }
  // tvb has no GRP target and sells 20 of 125: outside the window.
  EXPECT_TRUE(is_empty(sheet.cell(tvb, col["GRP target"])));
  EXPECT_TRUE(is_empty(sheet.cell(tvb, col["GRP target met (95 %)"])));
  EXPECT_EQ(text_at(sheet, tvb, col["In budget window"]), "no");

  // A failed channel shows its names and status and nothing else.
  EXPECT_EQ(text_at(sheet, failed, col["Key"]), "tvfailed");
  EXPECT_EQ(text_at(sheet, failed, col["Status"]), "Infeasible");
  for (int c = col["Status"] + 1; c <= 38; ++c) EXPECT_TRUE(is_empty(sheet.cell(failed, c))) << c;

  // The totals are formulas whose stored results add up the planned channels.
  EXPECT_EQ(text_at(sheet, total, 1), "Total");
  EXPECT_DOUBLE_EQ(number_at(sheet, total, col["Airings"]), 7);
  EXPECT_DOUBLE_EQ(number_at(sheet, total, col["GRPs"]), 13);
  EXPECT_DOUBLE_EQ(number_at(sheet, total, col["PT share"]), 8 / 13.0);
  EXPECT_DOUBLE_EQ(number_at(sheet, total, col["Affinity"]), 13.6 / 13);
  EXPECT_DOUBLE_EQ(number_at(sheet, total, col["Selling value"]), 145);
  EXPECT_DOUBLE_EQ(number_at(sheet, total, col["Selling of budget"]), 145 / 250.0);
  EXPECT_TRUE(is_empty(sheet.cell(total, col["Affinity target"])));
  const std::string xml = read_package_part(file_, "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<f>SUM(J3:J5)</f>"), std::string::npos);
  EXPECT_NE(xml.find("<pane xSplit=\"1\" ySplit=\"2\""), std::string::npos) << "header rows frozen";
}

TEST_F(ReportWorkbook, WeeksAndDaysSheetsListThePlannedChannelsOnly) {
  const auto wb = write_and_open(channels_);
  ASSERT_TRUE(wb);
  const workbook::Sheet& weeks = *wb->sheet_by_name("Weeks");
  ASSERT_EQ(columns_of(weeks).size(), 17u);
  // Télé Ä's weeks 23, 24, 25, then Kanal Östra's; the failed channel has none. Columns:
  // channel, week, days, airings (all, A, B), GRPs (all, A, B), buying cost, selling value,
  // planned and brief share, share off, week budget, cap and under cap.
  const std::string tva = "Télé Ä", tvb = "Kanal Östra";
  const std::vector<std::vector<Value>> expected = {
      {tva, 23.0, 4.0, 4.0, 2.0, 2.0, 7.0, 5.0, 2.0, 21.0, 95.0, 0.76, 0.6, 16.0, 75.0, 90.0, std::string("no")},
      {tva, 24.0, 3.0, 2.0, 1.0, 1.0, 4.0, 2.0, 2.0, 9.0, 30.0, 0.24, 0.4, -16.0, 50.0, 60.0, std::string("yes")},
      {tva, 25.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, std::string("yes")},
      {tvb, 23.0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.6, -60.0, 75.0, 90.0, std::string("yes")},
      {tvb, 24.0, 3.0, 1.0, 1.0, 0.0, 2.0, 2.0, 0.0, 6.0, 20.0, 1.0, 0.4, 60.0, 50.0, 60.0, std::string("yes")},
  };
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      const Value got = weeks.cell(first_row + static_cast<int>(r), static_cast<int>(c) + 1);
      if (is_number(expected[r][c])) {
        EXPECT_NEAR(number_of(got), number_of(expected[r][c]), 1e-9) << "row " << r << " col " << c;
      } else {
        EXPECT_EQ(got, expected[r][c]) << "row " << r << " col " << c;
      }
    }
  }
  EXPECT_EQ(text_at(weeks, first_row + 5, 1), tvb);
  EXPECT_TRUE(is_empty(weeks.cell(first_row + 6, 1)));

  const workbook::Sheet& days = *wb->sheet_by_name("Days");
  EXPECT_EQ(days.cell(header_row, 2), Value{DateTime{june(4)}});
  EXPECT_EQ(days.cell(header_row, 8), Value{DateTime{june(10)}});
  EXPECT_EQ(text_at(days, header_row, 9), "Total");
  EXPECT_EQ(text_at(days, first_row, 1), tva);
  EXPECT_EQ(text_at(days, first_row + 1, 1), tvb);
  const std::vector<double> tva_days = {1, 1, 1, 1, 1, 1, 0}, tvb_days = {0, 0, 0, 0, 1, 0, 0};
  for (int j = 0; j < 7; ++j) {
    EXPECT_DOUBLE_EQ(number_at(days, first_row, 2 + j), tva_days[static_cast<std::size_t>(j)]) << j;
    EXPECT_DOUBLE_EQ(number_at(days, first_row + 1, 2 + j), tvb_days[static_cast<std::size_t>(j)]) << j;
    EXPECT_DOUBLE_EQ(number_at(days, first_row + 2, 2 + j),
                     tva_days[static_cast<std::size_t>(j)] + tvb_days[static_cast<std::size_t>(j)])
        << j;
  }
  EXPECT_EQ(text_at(days, first_row + 2, 1), "All channels");
  EXPECT_DOUBLE_EQ(number_at(days, first_row, 9), 6);
  EXPECT_DOUBLE_EQ(number_at(days, first_row + 2, 9), 7);
}

TEST_F(ReportWorkbook, ChartsReadTheSpendAndEachPlannedChannelsWeeks) {
  write_report_workbook(file_, channel_.brief, channels_);
  const auto parts = package_part_names(file_);
  const auto charts = std::count_if(parts.begin(), parts.end(),
                                    [](const std::string& p) { return p.rfind("xl/charts/chart", 0) == 0; });
  EXPECT_EQ(charts, 3);  // the spend, and tva's and tvb's weeks
  const std::string spend = read_package_part(file_, "xl/charts/chart1.xml");
  for (const char* range :
       {"Channels!$A$3:$A$5", "Channels!$AJ$3:$AJ$5", "Channels!$AG$3:$AG$5", "Channels!$AD$3:$AD$5"}) {
    EXPECT_NE(spend.find(range), std::string::npos) << range;
  }
  const std::string tvb = read_package_part(file_, "xl/charts/chart3.xml");
  for (const char* range : {"Weeks!$B$6:$B$8", "Weeks!$L$6:$L$8", "Weeks!$M$6:$M$8", "Weekly share of Kanal Östra"}) {
    EXPECT_NE(tvb.find(range), std::string::npos) << range;
  }
}

TEST_F(ReportWorkbook, WithoutAnyPlanTheSheetsStayAndNoChartIsDrawn) {
  for (const std::vector<PlanFigures>& channels :
       {std::vector<PlanFigures>{}, std::vector<PlanFigures>{figures_without_plan("tvfailed", "Not Solved")}}) {
    const auto wb = write_and_open(channels);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->sheet_count(), 5u);
    EXPECT_EQ(text_at(*wb->sheet_by_name("Charts"), 3, 1), "No channel has a plan to chart.");
    const auto parts = package_part_names(file_);
    EXPECT_EQ(std::count_if(parts.begin(), parts.end(), [](const std::string& p) { return p.find("chart") != p.npos; }),
              0);
    const workbook::Sheet& sheet = *wb->sheet_by_name("Channels");
    EXPECT_EQ(text_at(sheet, first_row, 1), channels.empty() ? "" : "tvfailed");
    EXPECT_EQ(text_at(sheet, first_row + static_cast<int>(channels.size()), 1), channels.empty() ? "" : "Total");
  }
}

TEST_F(ReportWorkbook, WhyNoPlanFollowsTheChannelsOnlyWhenAChannelHasNoPlan) {
  {
    const auto wb = write_and_open(channels_);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->sheet_by_name("Why no plan"), nullptr);
  }
  channels_[1].why_no_plan = {"the affinity target asks for TRP of at least 1.5 times the GRPs",
                              "the three-day cap lets a show air at most 1 time in any three days"};
  const auto wb = write_and_open(channels_);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_names(),
            (std::vector<std::string>{"Channels", "Why no plan", "Weeks", "Days", "Shows", "Charts"}));
  const workbook::Sheet& sheet = *wb->sheet_by_name("Why no plan");
  EXPECT_EQ(text_at(sheet, header_row, 3), "What must change for a plan to exist");
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(text_at(sheet, first_row + n, 1), "tvfailed");
    EXPECT_EQ(text_at(sheet, first_row + n, 2), "Infeasible");
    EXPECT_EQ(text_at(sheet, first_row + n, 3), channels_[1].why_no_plan[static_cast<std::size_t>(n)]);
  }
  EXPECT_TRUE(is_empty(sheet.cell(first_row + 2, 1)));
}

TEST_F(ReportWorkbook, ShowsSheetAddsUpToTheChannelsWithThePreselectedApart) {
  const auto wb = write_and_open(channels_);
  ASSERT_TRUE(wb);
  const workbook::Sheet& shows = *wb->sheet_by_name("Shows");
  const workbook::Sheet& sheet = *wb->sheet_by_name("Channels");
  auto col = columns_of(shows);
  auto channel_col = columns_of(sheet);
  ASSERT_EQ(col.size(), 11u);
  // Télé Ä's three shows and its total, then Kanal Östra's; the failed channel has none.
  EXPECT_EQ(text_at(shows, first_row, col["Show"]), "Prime");
  EXPECT_EQ(text_at(shows, first_row, col["Class"]), "PT");
  EXPECT_EQ(text_at(shows, first_row + 1, col["Class"]), "NPT");
  EXPECT_EQ(text_at(shows, first_row + 2, col["Class"]), "");
  EXPECT_DOUBLE_EQ(number_at(shows, first_row, col["Preselected"]), 1);
  EXPECT_DOUBLE_EQ(number_at(shows, first_row, col["Added"]), 2);
  for (const auto& [total_row, channel_row] :
       {std::pair{first_row + 3, first_row}, std::pair{first_row + 7, first_row + 2}}) {
    EXPECT_EQ(text_at(shows, total_row, col["Show"]), "Total");
    EXPECT_EQ(text_at(shows, total_row, col["Channel"]), text_at(sheet, channel_row, channel_col["Channel"]));
    for (const char* header : {"Airings", "Airings A", "Airings B", "GRPs", "Buying cost", "Selling value"}) {
      double sum = 0;
      for (int row = total_row - 3; row < total_row; ++row) sum += number_at(shows, row, col[header]);
      EXPECT_NEAR(number_at(shows, total_row, col[header]), sum, 1e-9) << header;
      EXPECT_NEAR(number_at(shows, total_row, col[header]), number_at(sheet, channel_row, channel_col[header]), 1e-9)
          << header;
    }
    EXPECT_DOUBLE_EQ(number_at(shows, total_row, col["Preselected"]),
                     number_at(sheet, channel_row, channel_col["Preselected airings"]));
  }
  EXPECT_NE(read_package_part(file_, "xl/worksheets/sheet4.xml").find("<f>SUM(D3:D5)</f>"), std::string::npos);
  EXPECT_TRUE(is_empty(shows.cell(first_row + 8, 1)));
}

// Each mark read back from the sheet, with the names as the brief writes them on every
// sheet and in every chart's title, and more than 8 channels drawn in one overview too.
TEST_F(ReportWorkbook, MarksEachCaseAndNamesChannelsAsTheBriefDoes) {
  BriefInfo brief = channel_.brief;
  brief.spots_info.resize(1);
  std::vector<PlanFigures> channels = marked_channels();
  for (const char* name : {"Été 1", "Été 2", "Été 3"}) channels.push_back(exact_plan(name));
  write_report_workbook(file_, brief, channels);
  auto opened = workbook::open_workbook(file_, workbook::Mode::cached_values);
  ASSERT_TRUE(opened) << opened.error;
  const workbook::Sheet& sheet = *opened.workbook->sheet_by_name("Channels");
  auto col = columns_of(sheet);
  struct Expected {
    const char* name;
    const char* rules;
    const char* marks;
    double pt_off;
    double week_lag;
  };
  const std::vector<Expected> expected = {
      {"Nova One", "met", "", 0, 0},    {"Kanal Östra", "met", "PT +9.0 pts", 9, 0},
      {"Sonne TV", "met", "", 5, 0},    {"Ville Été", "met", "week 14 -6.0 pts", 0, -6},
      {"Loss TV", "met", "loss", 0, 0}, {"Short TV", "missed: budget", "", 0, 0},
  };
  for (std::size_t c = 0; c < expected.size(); ++c) {
    const int row = first_row + static_cast<int>(c);
    SCOPED_TRACE(expected[c].name);
    EXPECT_EQ(text_at(sheet, row, col["Channel"]), expected[c].name);
    EXPECT_EQ(text_at(sheet, row, col["Rules"]), expected[c].rules);
    EXPECT_EQ(text_at(sheet, row, col["Marks"]), expected[c].marks);
    EXPECT_NEAR(number_at(sheet, row, col["PT share off (pts)"]), expected[c].pt_off, 1e-9);
    EXPECT_NEAR(number_at(sheet, row, col["Largest week lag (pts)"]), expected[c].week_lag, 1e-9);
  }
  const int failed = first_row + 6;
  EXPECT_EQ(text_at(sheet, failed, col["Channel"]), "Failed TV");
  EXPECT_EQ(text_at(sheet, failed, col["Key"]), "failedtv");
  EXPECT_TRUE(is_empty(sheet.cell(failed, col["Rules"])));
  EXPECT_EQ(text_at(*opened.workbook->sheet_by_name("Weeks"), first_row + 2, 1), "Kanal Östra");
  EXPECT_EQ(text_at(*opened.workbook->sheet_by_name("Days"), first_row + 1, 1), "Kanal Östra");

  // The spend, the overview of the nine planned channels, and each one's weeks.
  const auto parts = package_part_names(file_);
  EXPECT_EQ(std::count_if(parts.begin(), parts.end(),
                          [](const std::string& p) { return p.rfind("xl/charts/chart", 0) == 0; }),
            11);
  const std::string overview = read_package_part(file_, "xl/charts/chart2.xml");
  EXPECT_NE(overview.find("Weekly share per channel against the brief"), std::string::npos);
  EXPECT_NE(overview.find("Charts!$A$"), std::string::npos) << "the channels as categories";
  EXPECT_NE(read_package_part(file_, "xl/charts/chart4.xml").find("Weekly share of Kanal Östra"), std::string::npos);
  const workbook::Sheet& charts = *opened.workbook->sheet_by_name("Charts");
  int brief_row = 0;
  for (int row = 1; row <= charts.last_row(); ++row) {
    if (text_at(charts, row, 1) == "Brief") brief_row = row;
  }
  ASSERT_GT(brief_row, 0);
  EXPECT_EQ(text_at(charts, brief_row - 1, 2), "Week 14");
  EXPECT_DOUBLE_EQ(number_at(charts, brief_row, 2), 0.5);
  EXPECT_EQ(text_at(charts, brief_row + 4, 1), "Ville Été");
  EXPECT_DOUBLE_EQ(number_at(charts, brief_row + 4, 2), 0.44);
}

// Printed on A4 across at 80 %, the channel column on every page and the columns cut
// between their groups, each sheet's footer naming it and its pages.
TEST_F(ReportWorkbook, SheetsPrintOnA4AcrossInGroupsOfColumns) {
  write_report_workbook(file_, channel_.brief, channels_);
  const std::string workbook = read_package_part(file_, "xl/workbook.xml");
  EXPECT_NE(workbook.find("Channels!$A:$A,Channels!$1:$2"), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("Weeks!$A:$B,Weeks!$1:$2"), std::string::npos);
  const std::string channels = read_package_part(file_, "xl/worksheets/sheet1.xml");
  EXPECT_NE(channels.find("<pageSetup paperSize=\"9\" scale=\"80\" orientation=\"landscape\""), std::string::npos)
      << channels;
  EXPECT_NE(channels.find("&amp;L&amp;A&amp;RPage &amp;P of &amp;N"), std::string::npos);
  // Verdict, delivery, rules and money: each group on a page of its own at this size.
  for (const char* at : {"<brk id=\"9\"", "<brk id=\"21\"", "<brk id=\"29\""}) {
    EXPECT_NE(channels.find(at), std::string::npos) << at;
  }
}

TEST_F(ReportWorkbook, AFileThatCannotBeWrittenIsAnError) {
  const std::filesystem::path missing = dir_ / "no such folder" / "plan_report.xlsx";
  try {
    write_report_workbook(missing, channel_.brief, channels_);
    ADD_FAILURE() << "no error";
  } catch (const ReportError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write " + missing.string() + ": Error creating output xlsx file. Usually a permissions error.");
  }
}

}  // namespace
}  // namespace spotplan
