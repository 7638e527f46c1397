#include "report/run_report.h"

#include <fmt/format.h>

#include <system_error>

#include "files/atomic_replace.h"
#include "report/report_workbook.h"
#include "report/results_table.h"
#include "runlog/log.h"

namespace spotplan {
namespace {

std::filesystem::path absolute_or_given(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

// Whether the report was written; a failure is a warning, since plan_out.xlsx is saved.
bool write_report(const BriefInfo& brief, const std::vector<PlanFigures>& figures,
                  const std::filesystem::path& report) {
  try {
    files::replace_file_by_name(
        report, [&](const std::filesystem::path& temporary) { write_report_workbook(temporary, brief, figures); });
    return true;
  } catch (const std::exception& failure) {
    log_warning(fmt::format("cannot write {}: {}", report.string(), failure.what()));
    return false;
  }
}

}  // namespace

void remove_stale_report(const std::filesystem::path& report) {
  std::error_code error;
  std::filesystem::remove(report, error);
  if (error) fail(fmt::format("cannot remove the report {} of an earlier run: {}", report.string(), error.message()));
}

std::vector<PlanFigures> run_figures(const BriefInfo& brief,
                                     const InsertionMap<std::string, std::vector<ShowInfo>>& tv_shows_info,
                                     const std::vector<ChannelOutcome>& outcomes) {
  std::vector<PlanFigures> figures;
  for (const ChannelOutcome& outcome : outcomes) {
    const std::string status_name =
        outcome.unplanned_reason.empty() ? std::string(lp::status_name(outcome.status)) : outcome.unplanned_reason;
    if (outcome.unplanned_reason.empty() && lp::is_success(outcome.status) && outcome.written_labels) {
      figures.push_back(
          plan_figures(outcome.tv, status_name, brief, tv_shows_info.at(outcome.tv), *outcome.written_labels));
    } else {
      figures.push_back(figures_without_plan(outcome.tv, status_name));
      figures.back().name = brief_name(brief.tvs_info.at(outcome.tv));
      figures.back().why_no_plan = outcome.why_no_plan;
    }
  }
  return figures;
}

void finish_run_report(const BriefInfo& brief, const std::vector<PlanFigures>& figures, const RunFiles& files) {
  const bool report_written = write_report(brief, figures, files.report);
  std::vector<std::pair<std::string, std::filesystem::path>> written = {{"Plan", absolute_or_given(files.plan_out)}};
  if (report_written) written.emplace_back("Report", absolute_or_given(files.report));
  written.emplace_back("Log", absolute_or_given(files.log));

  std::vector<std::string> lines = {""};
  for (std::string& line : results_table(figures)) lines.push_back(std::move(line));
  lines.emplace_back("");
  for (std::string& line : written_files(written)) lines.push_back(std::move(line));
  for (const std::string& line : lines) log_file_only(line);
  // A run whose output is redirected or read by a script prints what it always printed.
  if (console_is_terminal()) {
    for (const std::string& line : lines) log_console_only(line);
  }
}

}  // namespace spotplan
