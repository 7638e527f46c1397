// A real spreadsheet application opens the planned demo: LibreOffice Calc converts
// plan_out.xlsx to CSV, and the labels stand in the day cells with the formulas' counts
// recalculated from them; plan_report.xlsx converts sheet by sheet, charts included; and
// its Channels sheet prints on readable A4 pages across.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>

#include "e2e_campaign.h"
#include "inputs/text.h"
#include "support/raw_package.h"
#include "workbook/cell_ref.h"

namespace spotplan::testing {
namespace {

using Table = std::vector<std::vector<std::string>>;

// RFC 4180 fields: commas, double quotes doubled inside quoted fields, line breaks.
Table parse_csv(const std::string& text) {
  Table table(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      table.back().push_back(field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      table.back().push_back(field);
      field.clear();
      table.emplace_back();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !table.back().empty()) table.back().push_back(field);
  if (table.back().empty()) table.pop_back();
  return table;
}

std::string at(const Table& table, std::size_t row, std::size_t col) {
  return row < table.size() && col < table[row].size() ? table[row][col] : "";
}

bool soffice_available() { return std::system("command -v soffice > /dev/null 2>&1") == 0; }
bool poppler_available() {
  return std::system("command -v pdftotext > /dev/null && command -v pdfinfo > /dev/null") == 0;
}

// Converts the workbook with LibreOffice's filter into dir/<outdir>; what soffice says goes
// to dir/soffice.txt.
int convert(const std::filesystem::path& dir, const std::string& workbook, const std::string& filter,
            const std::string& outdir) {
  const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                              "' soffice -env:UserInstallation=file://" + (dir / "lo-profile").string() +
                              " --headless --norestore --convert-to '" + filter + "' --outdir " + outdir + " '" +
                              workbook + "' > soffice.txt 2>&1";
  return std::system(command.c_str());
}

// Converts every sheet of the workbook to dir/csv/<stem>-<sheet>.csv, values unformatted.
int convert_to_csv(const std::filesystem::path& dir, const std::string& workbook) {
  return convert(dir, workbook, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", "csv");
}

constexpr std::size_t day_index = 9;  // column J
constexpr std::size_t day_count = 30;
constexpr std::size_t count_index = day_index + day_count;  // AN
const std::set<std::string> labels = {"A", "B", "C"};

struct SheetCheck {
  int show_rows = 0;
  int labels = 0;
};

// Every show row (one with a count formula) must count exactly its labels.
SheetCheck check_show_rows(const Table& table, const std::string& sheet) {
  SheetCheck check;
  for (std::size_t row = 0; row < table.size(); ++row) {
    const std::string name = at(table, row, 1);
    if (name == "Total" || at(table, row, count_index).empty() || at(table, row, count_index) == "Spots") continue;
    int in_row = 0;
    for (std::size_t j = 0; j < day_count; ++j) {
      const std::string cell = at(table, row, day_index + j);
      EXPECT_TRUE(cell.empty() || labels.count(cell) == 1) << sheet << " row " << row + 1 << ": " << cell;
      in_row += labels.count(cell) == 1 ? 1 : 0;
    }
    EXPECT_EQ(at(table, row, count_index), std::to_string(in_row)) << sheet << " row " << row + 1 << " " << name;
    ++check.show_rows;
    check.labels += in_row;
  }
  return check;
}

int total_of(const Table& table) {
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (at(table, row, 1) == "Total") return std::atoi(at(table, row, count_index).c_str());
  }
  return -1;
}

TEST(LibreOffice, OpensThePlannedDemoWithLabelsAndRecalculatedCounts) {
  if (!soffice_available()) GTEST_SKIP() << "soffice is not installed (scripts/setup installs it)";
  TempDir dir;
  copy_demo_folder(dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.out_lines(), (std::vector<std::string>{"novaone        \tSuccess", "novatwo        \tSuccess",
                                                       "citylinktv     \tSuccess"}));

  ASSERT_EQ(convert_to_csv(dir.path(), "plan_out.xlsx"), 0) << read_file(dir / "soffice.txt");
  const Table nova = parse_csv(read_file(dir / "csv" / "plan_out-Nova.csv"));
  const Table city = parse_csv(read_file(dir / "csv" / "plan_out-Citylink.csv"));
  const Table summary = parse_csv(read_file(dir / "csv" / "plan_out-Summary.csv"));
  ASSERT_FALSE(nova.empty()) << read_file(dir / "soffice.txt");
  ASSERT_FALSE(city.empty());

  const SheetCheck nova_check = check_show_rows(nova, "Nova");
  const SheetCheck city_check = check_show_rows(city, "Citylink");
  EXPECT_EQ(nova_check.show_rows, 30 + 26);
  EXPECT_EQ(city_check.show_rows, 32);
  EXPECT_GT(nova_check.labels, 56);  // more than one airing per show on average
  EXPECT_GT(city_check.labels, 32);
  EXPECT_EQ(total_of(nova), nova_check.labels);
  EXPECT_EQ(total_of(city), city_check.labels);
  // The summary sheet reads the totals of the plan sheets: no channel writes it, yet its
  // figures are recalculated too.
  ASSERT_GE(summary.size(), 6u) << read_file(dir / "csv" / "plan_out-Summary.csv");
  EXPECT_EQ(at(summary, 3, 1), std::to_string(nova_check.labels));
  EXPECT_EQ(at(summary, 4, 1), std::to_string(city_check.labels));
  EXPECT_EQ(at(summary, 5, 1), std::to_string(nova_check.labels + city_check.labels));
}

// The report opens in LibreOffice as it is: every sheet converts, its numbers read as the
// file holds them, and every chart comes through with the ranges it was given.
TEST(LibreOffice, OpensEverySheetAndChartOfTheDemoReport) {
  if (!soffice_available()) GTEST_SKIP() << "soffice is not installed (scripts/setup installs it)";
  TempDir dir;
  copy_demo_folder(dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  auto opened = workbook::open_workbook(dir / "plan_report.xlsx", workbook::Mode::cached_values);
  ASSERT_TRUE(opened) << opened.error;
  workbook::Workbook& report = *opened.workbook;

  ASSERT_EQ(convert_to_csv(dir.path(), "plan_report.xlsx"), 0) << read_file(dir / "soffice.txt");
  for (const std::string& sheet : report.sheet_names()) {
    const Table table = parse_csv(read_file(dir / "csv" / ("plan_report-" + sheet + ".csv")));
    ASSERT_FALSE(table.empty()) << sheet << ": " << read_file(dir / "soffice.txt");
    const workbook::Sheet& ours = *report.sheet_by_name(sheet);
    EXPECT_EQ(at(table, 0, 0), std::get<std::string>(ours.cell(1, 1))) << sheet;
    // Every cell that we read as a number, LibreOffice reads as the same number.
    for (int row = 3; row <= ours.last_row(); ++row) {
      for (int col = 1; col <= 40; ++col) {
        const Value v = ours.cell(row, col);
        if (!std::holds_alternative<double>(v) && !std::holds_alternative<std::int64_t>(v)) continue;
        const std::string theirs = at(table, static_cast<std::size_t>(row - 1), static_cast<std::size_t>(col - 1));
        // A share keeps its percent sign in the export: 16.47% for 0.1647.
        const bool percent = !theirs.empty() && theirs.back() == '%';
        const double read = theirs.empty() ? std::nan("") : std::stod(theirs) / (percent ? 100.0 : 1.0);
        EXPECT_NEAR(read, number_of(v), 1e-9 * (1 + std::fabs(number_of(v)))) << sheet << " " << cell_name(row, col);
      }
    }
  }

  ASSERT_EQ(convert(dir.path(), "plan_report.xlsx", "ods", "ods"), 0) << read_file(dir / "soffice.txt");
  const std::filesystem::path ods = dir / "ods" / "plan_report.ods";
  std::vector<std::string> charts;
  for (const std::string& part : package_part_names(ods)) {
    if (!std::regex_match(part, std::regex(R"(Object \d+/content\.xml)"))) continue;
    const std::string xml = read_package_part(ods, part);
    if (xml.find("<chart:chart ") != std::string::npos) charts.push_back(xml);
  }
  const workbook::Sheet& weeks = *report.sheet_by_name("Weeks");
  const std::vector<std::string> channels = {"Nova One", "Nova Two", "Citylink TV"};
  ASSERT_EQ(charts.size(), 1 + channels.size()) << read_file(dir / "soffice.txt");
  const auto chart_titled = [&](const std::string& title) {
    const auto found = std::find_if(charts.begin(), charts.end(), [&](const std::string& xml) {
      return xml.find("<text:p>" + title + "</text:p>") != std::string::npos;
    });
    return found == charts.end() ? std::string() : *found;
  };
  EXPECT_NE(chart_titled("Spend per channel (EUR)").find("Channels.A3:Channels.A5"), std::string::npos);
  for (const std::string& tv : channels) {
    int first = 0, last = 0;
    for (int row = 3; row <= weeks.last_row(); ++row) {
      if (weeks.cell(row, 1) != Value{tv}) continue;
      first = first == 0 ? row : first;
      last = row;
    }
    const std::string xml = chart_titled("Weekly share of " + tv);
    // The weeks, the planned and the brief's shares.
    std::vector<std::string> cols = {"B"};
    for (int col = 1; col <= 40; ++col) {
      const Value header = weeks.cell(2, col);
      if (header == Value{"Planned share"} || header == Value{"Brief share"})
        cols.push_back(workbook::column_letters(col));
    }
    ASSERT_EQ(cols.size(), 3u);
    for (const std::string& col : cols) {
      const std::string range = fmt::format("Weeks.{0}{1}:Weeks.{0}{2}", col, first, last);
      EXPECT_NE(xml.find("cell-range-address=\"" + range + "\""), std::string::npos) << tv << " " << range;
    }
  }
}

}  // namespace
}  // namespace spotplan::testing

namespace spotplan::testing {
namespace {

// What a command prints on its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

struct PdfPage {
  std::string text;
  double width = 0, height = 0;
  std::vector<double> word_heights;
};

std::vector<PdfPage> pdf_pages(const std::filesystem::path& pdf) {
  const std::string info = output_of("pdfinfo -f 1 -l 1000 '" + pdf.string() + "'");
  std::vector<PdfPage> pages;
  const std::regex size(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)");
  for (std::sregex_iterator it(info.begin(), info.end(), size), end; it != end; ++it) {
    PdfPage page;
    page.width = std::stod((*it)[1]);
    page.height = std::stod((*it)[2]);
    pages.push_back(page);
  }
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string range = fmt::format("-f {0} -l {0} ", p + 1);
    pages[p].text = output_of("pdftotext -layout " + range + "'" + pdf.string() + "' -");
    const std::string boxes = output_of("pdftotext -bbox " + range + "'" + pdf.string() + "' -");
    const std::regex word(R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">)re");
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it) {
      pages[p].word_heights.push_back(std::stod((*it)[2]) - std::stod((*it)[1]));
    }
  }
  return pages;
}

// The height that LibreOffice gives a word of the workbooks' 11 pt text printed at 100 %,
// from a workbook of one cell.
double full_size_word_height(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "reference.xlsx";
  lxw_workbook* wb = workbook_new(file.c_str());
  worksheet_write_string(workbook_add_worksheet(wb, nullptr), 0, 0, "Reference", nullptr);
  if (workbook_close(wb) != LXW_NO_ERROR) return 0;
  if (convert(dir, "reference.xlsx", "pdf", "reference") != 0) return 0;
  const std::vector<PdfPage> pages = pdf_pages(dir / "reference" / "reference.pdf");
  return pages.empty() || pages[0].word_heights.empty() ? 0 : pages[0].word_heights[0];
}

TEST(LibreOffice, PrintsTheDemoReportsChannelsOnReadableA4PagesAcross) {
  if (!soffice_available() || !poppler_available()) {
    GTEST_SKIP() << "soffice or poppler-utils is not installed (scripts/setup --tests installs them)";
  }
  TempDir dir;
  copy_demo_folder(dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  ASSERT_EQ(convert(dir.path(), "plan_report.xlsx", "pdf", "pdf"), 0) << read_file(dir / "soffice.txt");
  const double full_size = full_size_word_height(dir.path());
  ASSERT_GT(full_size, 0) << read_file(dir / "soffice.txt");

  // Each page's footer names its sheet.
  std::vector<PdfPage> channels;
  for (PdfPage& page : pdf_pages(dir / "pdf" / "plan_report.pdf")) {
    if (std::regex_search(page.text, std::regex(R"(\n *Channels +Page \d+ of \d+)"))) channels.push_back(page);
  }
  // Its columns in groups, more than one page of them, each page across.
  ASSERT_GE(channels.size(), 3u);
  for (std::size_t p = 0; p < channels.size(); ++p) {
    SCOPED_TRACE(fmt::format("Channels page {}", p + 1));
    const PdfPage& page = channels[p];
    EXPECT_NEAR(page.width, 841.89, 1);  // A4 across
    EXPECT_NEAR(page.height, 595.3, 1);
    // The channels as the brief writes them on every page, through the repeated column.
    for (const char* name : {"Nova One", "Nova Two", "Citylink TV"}) {
      EXPECT_NE(page.text.find(name), std::string::npos) << name << " on\n" << page.text;
    }
    // No word smaller than 11 pt text printed at 8 pt: a scale of at least 73 %.
    ASSERT_FALSE(page.word_heights.empty());
    const double smallest = *std::min_element(page.word_heights.begin(), page.word_heights.end());
    EXPECT_GE(11.0 * smallest / full_size, 8.0) << "scale " << smallest / full_size;
    EXPECT_GE(smallest / full_size, 0.6);
  }
}

}  // namespace
}  // namespace spotplan::testing
