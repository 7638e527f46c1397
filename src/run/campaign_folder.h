// The campaign folder as a whole: the files a run reads and writes there, whether it is a
// campaign folder at all, and signs that a spreadsheet application has one of them open.
#pragma once

#include <array>
#include <string>

namespace spotplan {

inline constexpr const char* config_file = "config.json";
inline constexpr const char* brief_file = "brief.xlsx";
inline constexpr const char* buying_conditions_file = "buying_conditions.xlsx";
inline constexpr const char* plan_file = "plan.xlsx";
inline constexpr const char* plan_out_file = "plan_out.xlsx";
inline constexpr const char* plan_report_file = "plan_report.xlsx";
inline constexpr std::array<const char*, 4> input_files = {config_file, brief_file, buying_conditions_file, plan_file};

// The current folder, in which the run reads and writes, as its full path for messages.
std::string campaign_folder_name();

// Ends the run when the folder lacks one of the inputs, naming the folder and what it
// lacks. A folder that holds none of them is no campaign folder: its error goes to the
// error stream alone, so that no log file is left there.
void require_campaign_inputs();

// A warning for each input that a spreadsheet application seems to have open: the run
// reads what was last saved.
void warn_of_open_inputs();

// A warning when plan_out.xlsx seems to be open: the application may save its old copy
// over the new plan.
void warn_of_open_output();

}  // namespace spotplan
