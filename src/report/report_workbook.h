// The report workbook plan_report.xlsx: a sheet of channels, of weeks, of days and of
// shows, and native charts of the spend and of the weekly split, all from the figures of
// the written plans; when a channel has no plan, a sheet of why.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "inputs/records.h"
#include "report/plan_figures.h"

namespace spotplan {

struct ReportError : std::runtime_error {
  explicit ReportError(const std::string& reason) : std::runtime_error(reason) {}
};

inline constexpr const char* channels_sheet_name = "Channels";
inline constexpr const char* weeks_sheet_name = "Weeks";
inline constexpr const char* days_sheet_name = "Days";
inline constexpr const char* shows_sheet_name = "Shows";
inline constexpr const char* charts_sheet_name = "Charts";
inline constexpr const char* why_no_plan_sheet_name = "Why no plan";

// Writes the workbook to `file`, replacing it; ReportError gives the reason of a failure.
// `channels` are the channels handed to the solver, in the brief's order.
void write_report_workbook(const std::filesystem::path& file, const BriefInfo& brief,
                           const std::vector<PlanFigures>& channels);

}  // namespace spotplan
