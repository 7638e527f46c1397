// A real spreadsheet application opens the planned demo: LibreOffice Calc converts
// plan_out.xlsx to CSV, and the labels stand in the day cells with the formulas' counts
// recalculated from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "e2e_campaign.h"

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

// Converts every sheet of the workbook to dir/csv/<stem>-<sheet>.csv.
int convert_to_csv(const std::filesystem::path& dir, const std::string& workbook) {
  const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                              "' soffice -env:UserInstallation=file://" + (dir / "lo-profile").string() +
                              " --headless --norestore --convert-to "
                              "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' "
                              "--outdir csv '" +
                              workbook + "' > soffice.txt 2>&1";
  return std::system(command.c_str());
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
  const std::filesystem::path demo = std::filesystem::path(SPOTPLAN_SOURCE_DIR) / "examples" / "demo";
  for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
    std::filesystem::copy_file(demo / file, dir / file);
  }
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

}  // namespace
}  // namespace spotplan::testing
