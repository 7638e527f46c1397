#include "run/campaign_folder.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "inputs/plan_cells.h"
#include "run/lock_files.h"
#include "runlog/log.h"

namespace spotplan {

std::string campaign_folder_name() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : folder.string();
}

void require_campaign_inputs() {
  std::vector<std::string> missing;
  for (const char* file : input_files) {
    std::error_code error;
    // A file that cannot be looked at counts as there: opening it says why it cannot be read.
    if (std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found) {
      missing.emplace_back(file);
    }
  }
  if (missing.empty()) return;
  if (missing.size() == input_files.size()) {
    fail_error_stream_only("Error: " + fmt::format("{} holds none of config.json, brief.xlsx, buying_conditions.xlsx "
                                                   "and plan.xlsx: it is no campaign folder; run spotplan in one, or "
                                                   "name it: spotplan FOLDER",
                                                   campaign_folder_name()));
  }
  std::vector<std::string> lacks;
  for (const std::string& file : missing) lacks.push_back("no " + file);
  fail(fmt::format("the campaign folder {} has {}", campaign_folder_name(), listed_in_words(lacks)));
}

void warn_of_open_inputs() {
  for (const char* file : input_files) {
    for (const std::string& lock : lock_files_beside(file)) {
      log_warning(fmt::format(
          "{} seems to be open in a spreadsheet application: its lock file {} lies beside it. The run reads {} as it "
          "was last saved; save it there first if it has changes.",
          file, lock, file));
    }
  }
}

void warn_of_open_output() {
  for (const std::string& lock : lock_files_beside(plan_out_file)) {
    log_warning(fmt::format(
        "{} seems to be open in a spreadsheet application: its lock file {} lies beside it. The plan is written all "
        "the same; close {} there without saving it, or the application may save its old copy over the new plan.",
        plan_out_file, lock, plan_out_file));
  }
}

}  // namespace spotplan
