#include "e2e_campaign.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "inputs/text.h"

namespace spotplan::testing {
namespace {

std::uint32_t little_endian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

}  // namespace

void copy_demo(const std::filesystem::path& dir) {
  for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
    std::filesystem::copy_file(std::filesystem::path(SPOTPLAN_SOURCE_DIR) / "examples" / "demo" / file, dir / file);
  }
}

// The package with the modification time and date of every entry zeroed, in its central
// directory and in its local headers; everything else stays as it is.
std::string without_entry_times(std::string zip) {
  const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos) return zip;
  const std::uint32_t entries = little_endian(zip, end + 10, 2);
  std::size_t central = little_endian(zip, end + 16, 4);
  for (std::uint32_t i = 0; i < entries && zip.compare(central, 4, "PK\x01\x02", 4) == 0; ++i) {
    zip.replace(central + 12, 4, 4, '\0');
    const std::size_t local = little_endian(zip, central + 42, 4);
    if (zip.compare(local, 4, "PK\x03\x04", 4) == 0) zip.replace(local + 10, 4, 4, '\0');
    central += 46 + little_endian(zip, central + 28, 2) + little_endian(zip, central + 30, 2) +
               little_endian(zip, central + 32, 2);
  }
  return zip;
}

namespace {

constexpr int channel_count = 4;
const BriefShape shape{.spots = 2, .channels = channel_count, .weeks = 5};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

SheetCells campaign_brief() {
  SheetCells brief = brief_cells(shape);
  const BriefRows rows = brief_rows(shape);
  const auto col = brief_col;
  brief.set(4, 3, date_time(2026, 6, 1)).set(5, 3, date_time(2026, 6, 30));
  for (int i = 0; i < shape.spots; ++i) {
    brief.set(rows.first_spot + i, col("spots_info_start_date_col"), date_time(2026, 6, 1));
    brief.set(rows.first_spot + i, col("spots_info_end_date_col"), date_time(2026, 6, 30));
  }
  for (int n = 1; n <= channel_count; ++n) {
    const int row = rows.first_channel + n - 1;
    brief.set(row, col("tv_info_cpp_selling_eur_col"), std::int64_t{1000});
    brief.set(row, col("tv_info_budget_eur_col"), std::int64_t{30000});
    brief.set(row, col("tv_info_scoef_selling_col"), std::int64_t{1});
    brief.clear(row, col("tv_info_grp_col"));
    brief.set(row, col("tv_info_aff_col"), std::int64_t{1});
    brief.set(row, col("tv_info_tvc_scaling_col"), std::int64_t{1});
  }
  return brief;
}

Json plan_layouts(Json config) {
  config["tv_sheet_mappings"] = {{"channel1", "Shared"}, {"channel2", "SHARED"}, {"channel3", "Channel 3"}};
  config["sheet_plan_mappings"] = {{"shared", "shared_plan"}, {"channel3", "header_plan"}};
  config["shared_plan"] = {{"col_tv", 1},
                           {"col_show", 2},
                           {"col_time_int", 3},
                           {"col_allowed_days", 4},
                           {"col_pt", 5},
                           {"col_header_cpp_coef", "CPP coef"},
                           {"col_header_cpp_target_coef", "Target coef"},
                           {"col_header_k2_coef", "K2"},
                           {"col_header_k3_coef", "K3"},
                           {"col_plan_start", first_day_col},
                           {"color_to_avoid", "FFFF0000"}};
  config["header_plan"] = {{"row_show_header", "Shows"},
                           {"col_show", 2},
                           {"col_time_int", 3},
                           {"only_start_time", true},
                           {"col_allowed_days", 4},
                           {"col_pt", 5},
                           {"col_header_cpp_coef", "CPP coef"},
                           {"col_plan_start", first_day_col},
                           {"color_to_avoid", "FFFF0000"}};
  return config;
}

void day_headers(SheetCells& cells, int row) {
  for (int j = 0; j < campaign_days; ++j) cells.set(row, first_day_col + j, std::int64_t{j + 1});
}

std::string count_formula(int row) {
  return "=COUNTA(" + column_letters(first_day_col) + std::to_string(row) + ":" +
         column_letters(first_day_col + campaign_days - 1) + std::to_string(row) + ")";
}

void show_row(SheetCells& cells, int row, const std::string& channel, const std::string& show, Value time,
              const std::string& pt, double cpp) {
  if (!channel.empty()) cells.set(row, 1, channel);
  cells.set(row, 2, show).set(row, 3, std::move(time)).set(row, 4, "1,2,3,4,5,6,7").set(row, 5, pt);
  cells.set(row, 6, cpp).set(row, 7, cpp * 1.1);
  cells.set_formula(row, count_col, count_formula(row), 0.0);
}

PlanSheetSpec shared_sheet() {
  PlanSheetSpec sheet;
  sheet.name = "Shared";
  SheetCells& c = sheet.cells;
  c.set(1, 1, "TV").set(1, 2, "Show").set(1, 3, "Time").set(1, 4, "Days").set(1, 5, "PT");
  c.set(1, 6, "CPP coef").set(1, 7, "Target coef").set(1, 8, "K2").set(1, 9, "K3").set(1, count_col, "Airings");
  day_headers(c, 1);
  show_row(c, 2, "Channel 1", "Morning", std::string("07:00 - 09:00"), "NPT", 1.0);
  show_row(c, 3, "Channel 1", "Noon", std::string("12:00 - 13:00"), "NPT", 1.2);
  show_row(c, 4, "Channel 1", "Hidden show", std::string("14:00 - 15:00"), "NPT", 1.0);
  show_row(c, 5, "Channel 1", "Evening", std::string("20:00 - 21:30 approx"), "PT", 0.8);
  show_row(c, 6, "Channel-2", "Talk", std::string("19:00 - 20:00"), "PT", 1.0);
  show_row(c, 7, "Channel 2", "Film", std::string("21:00 - 23:00"), "PT", 1.1);
  show_row(c, 8, "channel 2", "Late", std::string("23:00 - 23:59"), "NPT", 0.9);
  show_row(c, 9, "Channel 4", "Other", std::string("10:00 - 11:00"), "NPT", 1.0);
  for (int row = 2; row <= 9; ++row) c.set(row, 8, 1.0).set(row, 9, std::int64_t{1});
  // Contents that only a wrong walk would read or write.
  c.set(shared_hidden_row, first_day_col + 4, "not a label, never read");
  c.set(shared_channel4_row, first_day_col + 2, "passed over");
  c.set(6, first_day_col + 4, "A");  // a preselected spot of channel2
  for (int j = 0; j < 3; ++j) sheet.fill(2, first_day_col + j, avoided_fill);
  sheet.hide_row(shared_hidden_row);
  c.set(shared_total_row, 2, "Total");
  c.set_formula(shared_total_row, count_col,
                "=SUM(" + column_letters(count_col) + "2:" + column_letters(count_col) + "9)", 1.0);
  return sheet;
}

PlanSheetSpec channel3_sheet() {
  PlanSheetSpec sheet;
  sheet.name = "Channel 3";
  SheetCells& c = sheet.cells;
  c.set(1, 2, "Channel 3 plan");
  c.set(header_row, 2, "Shows").set(header_row, 3, "Start").set(header_row, 6, "CPP coef");
  c.set(header_row, 7, "Target").set(header_row, count_col, "Airings");
  day_headers(c, header_row);
  using namespace std::chrono;
  show_row(c, 4, "", "Breakfast", TimeOfDay{hours(7) + minutes(30)}, "NPT", 1.0);
  show_row(c, 5, "", "Series", TimeOfDay{hours(20) + minutes(15)}, "PT", 1.3);
  show_row(c, 6, "", "Night talk", TimeOfDay{hours(23)}, "NPT", 0.7);
  c.set(8, 2, "Notes below the block").set(8, first_day_col, "free text");
  return sheet;
}

}  // namespace

int brief_channel_row(int n) { return brief_rows(shape).first_channel + n - 1; }

void set_brief_weeks(Campaign& campaign, const std::vector<std::pair<int, double>>& weeks) {
  const BriefRows rows = brief_rows(shape);
  const int first = brief_col("weekly_grp_budgets_col") + 1;
  for (int i = 0; i < 9; ++i) campaign.brief.clear(rows.day_part, first + i).clear(rows.day_part + 1, first + i);
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    campaign.brief.set(rows.day_part, first + static_cast<int>(i), std::int64_t{weeks[i].first});
    campaign.brief.set(rows.day_part + 1, first + static_cast<int>(i), weeks[i].second);
  }
}

Campaign standard_campaign() {
  Campaign campaign;
  campaign.brief = campaign_brief();
  set_brief_weeks(campaign, {{23, 7}, {24, 7}, {25, 7}, {26, 7}, {27, 2}});
  campaign.buying = buying_cells({{"Group A", 400, 600}, {"Group B", 350, 550}});
  campaign.config = plan_layouts(
      config_with_groups(Json{{"groupa", {"channel1", "channel2"}}, {"groupb", {"channel3", "channel4"}}}));
  campaign.shared = shared_sheet();
  campaign.channel3 = channel3_sheet();
  return campaign;
}

Campaign clean_campaign() {
  Campaign campaign = standard_campaign();
  campaign.brief.set(brief_channel_row(4), 2, "Total");
  return campaign;
}

void make_channel2_fail(Campaign& campaign) {
  for (const int row : shared_channel2_rows) {
    for (int j = 0; j < campaign_days; ++j) campaign.shared.cells.set(row, first_day_col + j, j % 2 ? "A" : "B");
  }
  campaign.shared.fill(7, first_day_col + 9, avoided_fill);
}

std::size_t erase_preselection_warnings(std::vector<std::string>& lines) {
  return std::erase_if(lines, [](const std::string& line) {
    return line.starts_with("Warning: plan.xlsx sheet ") && line.find(" cannot air there: ") != std::string::npos;
  });
}

void write_campaign(const Campaign& campaign, const std::filesystem::path& dir) {
  std::ofstream(dir / "config.json") << campaign.config.dump(2) << '\n';
  write_xlsx(dir / "brief.xlsx", {SheetSpec{"Brief", campaign.brief}});
  write_xlsx(dir / "buying_conditions.xlsx", {SheetSpec{"Conditions", campaign.buying}});
  write_plan_xlsx(dir / "plan.xlsx", {campaign.shared, campaign.channel3});
}

std::vector<std::string> RunResult::out_lines() const { return split_lines(out); }
std::vector<std::string> RunResult::log_lines() const { return split_lines(log); }

void copy_demo_folder(const std::filesystem::path& dir) {
  const std::filesystem::path demo = std::filesystem::path(SPOTPLAN_SOURCE_DIR) / "examples" / "demo";
  for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
    std::filesystem::copy_file(demo / file, dir / file);
  }
}

RunResult run_spotplan(const std::filesystem::path& dir) { return run_spotplan_in(dir, {}); }

RunResult run_spotplan_in(const std::filesystem::path& cwd, const std::vector<std::string>& arguments,
                          const std::filesystem::path& log_dir) {
  std::string command = "cd '" + cwd.string() + "' && '" SPOTPLAN_PINNED_BINARY "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  RunResult result;
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_file(cwd / "stdout.txt");
  result.err = read_file(cwd / "stderr.txt");
  for (const auto& log : log_files(log_dir.empty() ? cwd : log_dir)) result.log += read_file(log);
  return result;
}

ComparableRun comparable_run(const std::filesystem::path& campaign, const std::vector<std::string>& arguments,
                             std::string& at_once) {
  TempDir dir;
  for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
    std::filesystem::copy_file(campaign / file, dir / file);
  }
  const RunResult run = run_spotplan_in(dir.path(), arguments);
  ComparableRun compared{run.exit_status, run.out, run.err, {}, without_entry_times(read_file(dir / "plan_out.xlsx"))};
  for (const std::string& line : run.log_lines()) {
    if (line.starts_with("Channels at once: ")) {
      at_once = line;
      continue;
    }
    const std::string kept = std::regex_replace(line, std::regex(dir.path().string()), "FOLDER");
    compared.log += std::regex_replace(kept, std::regex(R"(log_[0-9_]+\.txt)"), "log.txt") + '\n';
  }
  return compared;
}

std::vector<std::filesystem::path> log_files(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> logs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("log_", 0) == 0 && entry.path().extension() == ".txt") logs.push_back(entry.path());
  }
  return logs;
}

std::unique_ptr<workbook::Workbook> open_plan_out(const std::filesystem::path& dir) {
  auto opened = workbook::open_workbook(dir / "plan_out.xlsx", workbook::Mode::cached_values);
  EXPECT_TRUE(opened) << opened.error;
  return std::move(opened.workbook);
}

std::vector<std::string> day_texts(const workbook::Sheet& sheet, int row) {
  std::vector<std::string> texts;
  for (int j = 0; j < campaign_days; ++j) {
    const Value value = sheet.cell(row, first_day_col + j);
    texts.push_back(is_empty(value) ? "" : text_form(value));
  }
  return texts;
}

}  // namespace spotplan::testing
