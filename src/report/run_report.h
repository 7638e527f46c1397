// The end of a run that saved plan_out.xlsx: the report workbook beside it, and the
// results table in the log file and, on a terminal, on the console.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "lp/solver_types.h"
#include "report/plan_figures.h"

namespace spotplan {

// A channel handed to the solver: its status and, when they were written into
// plan_out.xlsx, its labels.
struct ChannelOutcome {
  std::string tv;
  lp::Status status = lp::Status::undefined;
  std::optional<LabelMatrix> written_labels;
  // Why a channel of the brief was not handed to the solver at all (no TV group, no buying
  // conditions); empty for a channel that was planned. Shown in place of its status.
  std::string unplanned_reason;
  std::vector<std::string> why_no_plan;  // for a channel without a plan, as its warnings tell it
};

struct RunFiles {
  std::filesystem::path plan_out;
  std::filesystem::path report;
  std::filesystem::path log;
};

// Removes a report left by an earlier run; called before plan_out.xlsx is replaced, so
// that a report never stands beside a plan it does not describe. Ends the run when the
// file is there and cannot be removed.
void remove_stale_report(const std::filesystem::path& report);

// The figures of every channel in outcome order: a success whose labels were written
// gets its figures, any other channel its status alone.
std::vector<PlanFigures> run_figures(const BriefInfo& brief,
                                     const InsertionMap<std::string, std::vector<ShowInfo>>& tv_shows_info,
                                     const std::vector<ChannelOutcome>& outcomes);

// Writes the report atomically (a warning, and no report, when it cannot be written),
// then the results table and the paths of the files written: to the log file always,
// to the console only when standard output is a terminal.
void finish_run_report(const BriefInfo& brief, const std::vector<PlanFigures>& figures, const RunFiles& files);

}  // namespace spotplan
