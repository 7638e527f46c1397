#include "run/driver.h"

#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include "files/folder_lock.h"
#include "inputs/brief_reader.h"
#include "inputs/buying_conditions_reader.h"
#include "inputs/config.h"
#include "inputs/config_members.h"
#include "inputs/config_names.h"
#include "inputs/plan_reader.h"
#include "inputs/plan_writer.h"
#include "placement/campaign_calendar.h"
#include "placement/channel_output.h"
#include "placement/plan_channel.h"
#include "placement/week_coverage.h"
#include "report/run_report.h"
#include "run/brief_checks.h"
#include "run/campaign_folder.h"
#include "run/channel_jobs.h"
#include "run/interrupted.h"
#include "run/preselection_checks.h"
#include "run/side_by_side.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"
#include "workbook/workbook.h"

namespace spotplan {
namespace {

std::unique_ptr<workbook::Workbook> open_or_fail(const char* file, workbook::Mode mode) {
  auto opened = workbook::open_workbook(file, mode);
  if (!opened) fail(opened.error);
  return std::move(opened.workbook);
}

// The brief, refused when it lacks a mandatory field or its dates describe no month.
BriefInfo read_brief(const Json& b_conf) {
  auto wb = open_or_fail(brief_file, workbook::Mode::cached_values);
  BriefInfo brief = extract_brief(wb->active_sheet(), b_conf);
  check_brief(brief, brief_places(wb->active_sheet(), b_conf));
  return brief;
}

BuyingConditions read_buying_conditions(const Json& conf, int month) {
  auto wb = open_or_fail(buying_conditions_file, workbook::Mode::cached_values);
  return extract_buying_conditions(wb->active_sheet(), conf, month);
}

void log_brief_block(const BriefInfo& brief, int year, int month) {
  log_file_only(sepline());
  log_file_only(dump(brief));
  log_file_only(sepline());
  log_file_only(fmt::format("Year\t{}", year));
  log_file_only(fmt::format("Month\t{}", month));
  log_file_only(sepline());
}

struct Plans {
  InsertionMap<std::string, std::vector<ShowInfo>> tv_shows_info;
  InsertionMap<std::string, std::vector<int>> hidden_rows;  // passed over while reading
  InsertionMap<std::string, std::string> sheet_names;       // each channel's plan sheet
};

// Channels of the brief that are not planned, each with why (a status for the results table).
using Unplanned = std::map<std::string, std::string>;

Plans read_plans(const Json& conf, const BriefInfo& brief, const Unplanned& unplanned) {
  Plans plans;
  auto wb = open_or_fail(plan_file, workbook::Mode::cached_values);
  for (const auto& [tv_name, tv] : brief.tvs_info) {
    if (unplanned.contains(tv_name)) continue;  // its sheet is not even looked up
    const auto found = get_conf_sheet(tv_name, conf, *wb, &brief);
    if (!found) continue;
    ChannelRows rows = read_channel_rows(*found->sheet, tv_name, *found->layout, brief);
    const auto& shows = plans.tv_shows_info[tv_name] = std::move(rows.shows);
    plans.hidden_rows[tv_name] = std::move(rows.hidden_rows);
    plans.sheet_names[tv_name] = found->sheet->name();
    // The writer's needs too, so that no run ends after its channels were solved.
    const int col_plan_start = require_writer_layout(*found->layout, tv_name);
    warn_of_impossible_preselections(*found->sheet, col_plan_start, tv_name, brief, shows);
  }
  return plans;
}

// Everything the run reads, each part checked as it is read.
struct Inputs {
  Json conf;
  BriefInfo brief;
  Unplanned unplanned;
  Plans plans;
};

// What a check found, once every input was read and checked.
int report_check(const Inputs& in) {
  const Plans& plans = in.plans;
  for (const std::string& layout : layouts_for_other_sheets(in.conf)) {
    log_all(fmt::format(
        "Note: config.json: member \"{}\" is not read: no value of \"sheet_plan_mappings\" names it, so it is kept "
        "as a plan layout for other sheets",
        shown_text(layout)));
  }
  for (const auto& [tv_name, tv] : in.brief.tvs_info) {
    if (const auto reason = in.unplanned.find(tv_name); reason != in.unplanned.end()) {
      log_all(fmt::format("{:<15}\t{}", tv_name, reason->second));
    } else if (const auto read = plans.tv_shows_info.find(tv_name); read != plans.tv_shows_info.end()) {
      const auto& shows = read->second;
      log_all(fmt::format("{:<15}\t{} show{} on sheet \"{}\"", tv_name, shows.size(), shows.size() == 1 ? "" : "s",
                          shown_text(plans.sheet_names.at(tv_name))));
    }
  }
  const std::size_t channels = plans.tv_shows_info.size();
  const int warnings = warning_count();
  log_all(fmt::format(
      "Check done: {} channel{} ready to plan, {}.", channels, channels == 1 ? "" : "s",
      warnings == 0 ? "nothing to correct" : fmt::format("{} warning{}", warnings, warnings == 1 ? "" : "s")));
  return warnings == 0 ? 0 : 1;
}

// The configuration, read whole and checked before any workbook is opened; the brief and
// its checks; the buying conditions of the campaign's month; the brief as the log keeps
// it; and every channel's show list, with plan.xlsx closed before anything is solved.
Inputs read_inputs() {
  Inputs in{read_config(config_file), {}, {}, {}};
  const Json& conf = in.conf;
  warn_unused_members(conf);
  const Json& b_conf = require_object(conf, "brief", "");
  const Json& tv_groups = require_object(conf, "tv_groups", "");
  require_object(conf, "tv_sheet_mappings", "");
  require_object(conf, "sheet_plan_mappings", "");
  refuse_names_alike(conf);

  in.brief = read_brief(b_conf);

  const date::year_month_day start{*in.brief.start_date};
  const int year = static_cast<int>(start.year());
  const int month = static_cast<int>(static_cast<unsigned>(start.month()));
  const BuyingConditions conditions = read_buying_conditions(conf, month);
  in.unplanned = assign_buying_conditions(in.brief, tv_groups, conditions);
  log_brief_block(in.brief, year, month);

  in.plans = read_plans(conf, in.brief, in.unplanned);
  return in;
}

// A channel's model has a variable per show, campaign day and spot: its size, for the
// memory that planning it takes.
std::int64_t model_variables(const BriefInfo& brief, std::size_t shows) {
  const int days = campaign_day_count(*brief.start_date, *brief.end_date);
  return static_cast<std::int64_t>(shows) * std::max(days, 0) * static_cast<std::int64_t>(brief.spots_info.size());
}

// The longest that one channel's planning takes once its preparation has begun: its search,
// the grace of its last call, and the diagnosis of a channel left without a plan.
double channel_most_seconds(const ChannelLimits& limits) {
  return limits.search.seconds + limits.search.grace + limits.diagnosis.seconds + limits.diagnosis.grace;
}

// Each channel solved in a process of its own, as many at once as the run may, and its
// lines and labels taken in the brief's order; the channels that are not planned listed
// with why, for the results table and the report.
std::vector<ChannelOutcome> plan_channels(const Inputs& in, const ChannelLimits& limits, std::optional<int> jobs_asked,
                                          workbook::Workbook& out) {
  const auto& tv_shows_info = in.plans.tv_shows_info;
  std::vector<ChannelOutcome> outcomes;
  std::vector<ChannelJob> jobs;
  std::vector<std::size_t> outcome_of_job;
  std::int64_t largest = 0;
  for (const auto& [tv_name, tv] : in.brief.tvs_info) {
    if (const auto reason = in.unplanned.find(tv_name); reason != in.unplanned.end()) {
      outcomes.push_back({tv_name, lp::Status::undefined, std::nullopt, reason->second, {}});
      continue;
    }
    const auto read = tv_shows_info.find(tv_name);
    if (read == tv_shows_info.end()) continue;  // no plan sheet
    const std::vector<ShowInfo>& shows_info = read->second;
    largest = std::max(largest, model_variables(in.brief, shows_info.size()));
    outcome_of_job.push_back(outcomes.size());
    outcomes.push_back({tv_name, lp::Status::undefined, std::nullopt, {}, {}});
    jobs.push_back({shown_text(tv_name), [&in, &limits, &shows_info, name = tv_name] {
                      ChannelPlan plan = plan_channel(name, in.brief, shows_info, limits);
                      ChannelResult result;
                      result.status = plan.status;
                      result.labels = std::move(plan.label_mat);
                      result.why_no_plan = std::move(plan.why_no_plan);
                      return result;
                    }});
  }
  if (jobs.empty()) return outcomes;
  const ChannelJobs at_once = choose_channel_jobs(jobs_asked, static_cast<int>(jobs.size()), cores_to_run_on(),
                                                  available_memory_bytes(), channel_peak_bytes(largest));
  log_file_only(channel_jobs_line(at_once));

  plan_side_by_side(jobs, at_once.at_once, channel_most_seconds(limits), [&](std::size_t job, ChannelEnd end) {
    ChannelOutcome& outcome = outcomes[outcome_of_job[job]];
    const std::string& tv_name = outcome.tv;
    log_file_only(fmt::format("TV {} shows:", tv_name));
    log_file_only(sepline());
    if (!end.result) {
      log_console_only(status_line(tv_name, lp::Status::undefined));
      log_warning(fmt::format("{}: planning the channel ended without a plan: {}", shown_text(tv_name), end.why_none));
      return;
    }
    write_captured_lines(end.result->lines);
    if (end.result->ended_run_with >= 0) throw RunAborted{end.result->ended_run_with};
    outcome.status = end.result->status;
    outcome.why_no_plan = std::move(end.result->why_no_plan);
    const auto found = get_conf_sheet(tv_name, in.conf, out);
    if (!found) return;
    populate_plan(*found->sheet, tv_name, *found->layout, tv_shows_info.at(tv_name), in.plans.hidden_rows.at(tv_name),
                  end.result->labels);
    outcome.written_labels = std::move(end.result->labels);
  });
  return outcomes;
}

// The output: plan.xlsx with each channel's labels, saved once as plan_out.xlsx, so that the
// plan of an earlier run stays until this run has one to put in its place. A run that ends
// before the save says so.
std::vector<ChannelOutcome> plan_and_save(const Inputs& in, const ChannelLimits& limits,
                                          std::optional<int> jobs_asked) {
  const bool earlier_plan_out = std::filesystem::exists(plan_out_file);
  tell_when_signalled(earlier_plan_out);
  try {
    auto out = open_or_fail(plan_file, workbook::Mode::keep_formulas);
    std::vector<ChannelOutcome> outcomes = plan_channels(in, limits, jobs_asked, *out);
    // One save, also when no channel was written.
    if (const auto saved = workbook::save_workbook(*out, plan_out_file); !saved) fail(saved.error);
    forget_when_signalled();
    return outcomes;
  } catch (const RunAborted&) {
    forget_when_signalled();
    try {
      log_all(interrupted_message(earlier_plan_out));
    } catch (const RunAborted&) {
      // The log file cannot be written: the run ends on the error it has.
    }
    throw;
  }
}

}  // namespace

int run_driver(RunMode mode, const ChannelLimits& limits, std::optional<int> jobs) {
  // Two runs planning one folder would race for plan_out.xlsx: the second ends at once,
  // before its first line, which could land in the log of the first. A check writes no
  // plan and takes no lock.
  files::FolderLock lock;
  if (mode == RunMode::plan) {
    lock = files::lock_folder(".");
    if (lock.state == files::FolderLockState::held_elsewhere) {
      fail_error_stream_only("Error: " + fmt::format("another run of spotplan is planning the campaign folder {}; "
                                                     "wait until it has ended",
                                                     campaign_folder_name()));
    }
  }
  require_campaign_inputs();
  warn_of_open_inputs();
  const Inputs in = read_inputs();
  warn_of_open_output();
  // What building the first channel's model would refuse, found before any is planned.
  if (!in.plans.tv_shows_info.empty()) require_weeks_cover_campaign(in.brief);
  if (mode == RunMode::check) return report_check(in);

  const std::vector<ChannelOutcome> outcomes = plan_and_save(in, limits, jobs);
  // The closing warning when a channel has no plan (not for Undefined: the solver's failure,
  // which its channel's warning told, is not a matter of targets and budgets); then the
  // report of the new plan, after the earlier one went, so that a report never stands beside
  // a plan it does not describe.
  const bool any_failed = std::any_of(outcomes.begin(), outcomes.end(), [&](const ChannelOutcome& o) {
    return o.unplanned_reason.empty() && !lp::is_success(o.status) && o.status != lp::Status::undefined;
  });
  if (any_failed) log_warning(unsolved_channels_warning());
  remove_stale_report(plan_report_file);

  // What the saved plan bought: the report beside it and the results table.
  finish_run_report(in.brief, run_figures(in.brief, in.plans.tv_shows_info, outcomes),
                    {plan_out_file, plan_report_file, log_file_name()});
  return 0;
}

}  // namespace spotplan
