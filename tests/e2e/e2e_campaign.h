// A small campaign folder for end-to-end runs of the spotplan binary: a 30-day brief in
// June 2026 with the spots A (30 s) and B (20 s), four channels in two TV groups, and a
// plan whose "Shared" sheet lists channel1, channel2 and channel4 in a channel column and
// whose "Channel 3" sheet lists channel3 below a header row. channel4 has no sheet mapping.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/plan_fixtures.h"
#include "support/raw_package.h"
#include "support/temp_dir.h"
#include "workbook/workbook.h"

namespace spotplan::testing {

inline constexpr int campaign_days = 30;
inline constexpr int first_day_col = 10;                         // column J
inline constexpr int count_col = first_day_col + campaign_days;  // per-show count of airings (AN)
inline constexpr std::uint32_t avoided_fill = 0xFF0000;          // read back as FFFF0000

// Rows of the "Shared" sheet.
inline constexpr int shared_channel1_rows[] = {2, 3, 5};
inline constexpr int shared_hidden_row = 4;  // a channel1 show row, hidden
inline constexpr int shared_channel2_rows[] = {6, 7, 8};
inline constexpr int shared_channel4_row = 9;
inline constexpr int shared_total_row = 10;
// Rows of the "Channel 3" sheet: header in row 3, shows in rows 4 to 6, row 7 empty.
inline constexpr int header_row = 3;
inline constexpr int channel3_rows[] = {4, 5, 6};

struct Campaign {
  SheetCells brief;
  SheetCells buying;
  Json config;
  PlanSheetSpec shared;
  PlanSheetSpec channel3;
};

Campaign standard_campaign();
// The standard folder without its unmapped channel4, so that it plans and checks without a
// single warning.
Campaign clean_campaign();
// The brief row (from brief_rows) of the n-th channel, counted from 1.
int brief_channel_row(int n);
// Sets the brief's ISO weeks and their GRP budgets (replacing the standard 23 to 27).
void set_brief_weeks(Campaign& campaign, const std::vector<std::pair<int, double>>& weeks);

// channel2's blank plan preselects a spot on every one of its 90 show days, one of them
// marked unavailable: no plan can keep them all, and CBC finds none.
void make_channel2_fail(Campaign& campaign);
// The warning, before anything is solved, about the preselection of that campaign on the
// marked day cell: it breaks the three-day cap as well.
inline constexpr const char* channel2_marked_preselection =
    "Warning: plan.xlsx sheet \"Shared\" cell S7: preselected spot A of tv channel2 on 2026-06-10 cannot air there: "
    "its day cell has the fill colour of color_to_avoid; the show has 3 preselected airings in the three days from "
    "2026-06-08 to 2026-06-10, more than the 2 of max_same_show_in_3_days";
// Takes out the lines of warnings about preselections that cannot air; returns how many.
std::size_t erase_preselection_warnings(std::vector<std::string>& lines);

void write_campaign(const Campaign& campaign, const std::filesystem::path& dir);

struct RunResult {
  int exit_status = -1;
  std::string out;
  std::string err;
  std::string log;  // the run's log file ("" when none)
  std::vector<std::string> out_lines() const;
  std::vector<std::string> log_lines() const;
};

// Copies the four input files of the example folder examples/demo into dir.
void copy_demo_folder(const std::filesystem::path& dir);

// Runs the built program in dir with no arguments: spotplan_pinned, the planner's program
// with its limits pinned by work instead of the clock, so that a run comes out the same on a
// loaded machine as on an idle one. (The runs that a signal, a terminal or the clock must
// meet start the planner's own binary: spawned_run.h.)
RunResult run_spotplan(const std::filesystem::path& dir);
// Runs it started in `cwd` with the arguments; the log is the one of log_dir (cwd when empty).
// Standard output and the error stream are caught in files of cwd.
RunResult run_spotplan_in(const std::filesystem::path& cwd, const std::vector<std::string>& arguments,
                          const std::filesystem::path& log_dir = {});
// The four inputs of the example folder examples/demo, copied into dir.
void copy_demo(const std::filesystem::path& dir);
// The package with the modification time and date of every entry zeroed, in its central
// directory and in its local headers; everything else stays as it is.
std::string without_entry_times(std::string zip);

// A run of the campaign in dir, in a copy of it, as two runs compare: the plan without the
// times of its entries, the log without the folder's name, the log's own name and the line of
// how many channels ran at once, which goes to at_once.
struct ComparableRun {
  int exit_status = -1;
  std::string out;
  std::string err;
  std::string log;
  std::string plan_out;
};
ComparableRun comparable_run(const std::filesystem::path& campaign, const std::vector<std::string>& arguments,
                             std::string& at_once);

// The log files (log_*.txt) of a folder.
std::vector<std::filesystem::path> log_files(const std::filesystem::path& dir);

// Opens dir/plan_out.xlsx (cached values); fails the test when it cannot.
std::unique_ptr<workbook::Workbook> open_plan_out(const std::filesystem::path& dir);

// The texts of a show row's day cells ("" for an empty cell).
std::vector<std::string> day_texts(const workbook::Sheet& sheet, int row);

}  // namespace spotplan::testing
