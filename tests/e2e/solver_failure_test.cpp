// A solver whose process dies costs no channel the start plan that keeps every rule; a
// channel left without any plan says so in one warning, which blames the solver and not
// the brief: neither the search for blocking rules nor the checklist of targets follows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "e2e_campaign.h"
#include "generated_campaign.h"
#include "spawned_run.h"
#include "support/temp_dir.h"

namespace spotplan::testing {
namespace {

std::string kept_start_line(const std::string& tv, const std::string& reason) {
  return "CBC failed on TV " + tv + ": " + reason +
         ". The start plan, which keeps every rule, was kept (Integer "
         "Feasible).";
}

std::string failed_warning(const std::string& tv, const std::string& reason) {
  return "Warning: " + tv + ": the solver failed (" + reason +
         "); the channel has no plan, and its day cells in plan_out.xlsx are left empty. This is no fault of the "
         "brief: run spotplan again, with other programs closed.";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<pid_t> children_of(pid_t parent) {
  std::ifstream file("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; file >> child;) children.push_back(child);
  return children;
}

std::string log_of(const std::filesystem::path& dir) {
  const auto logs = log_files(dir);
  return logs.size() == 1 ? read_file(logs.front()) : "";
}

// Every solver process of the run is killed as soon as it shows: channel1 and channel3 keep
// their start plans, channel2, which has none, gets the warning. A process that ends before
// the kill reaches it slips past; the run is then tried again.
TEST(SolverFailure, KilledSolverKeepsTheStartPlansAndTellsTheChannelWithoutOne) {
  TempDir dir;
  Campaign campaign = standard_campaign();
  make_channel2_fail(campaign);
  write_campaign(campaign, dir.path());
  const std::string killed = "its process ended on signal 9, Killed";
  bool caught = false;
  for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
    for (const auto& log : log_files(dir.path())) std::filesystem::remove(log);
    SpawnedRun run(dir.path());
    // The solver processes are the children of the channels' processes, the run's children.
    // Until channel3, the last, is summed up: after it, the leak checker of the sanitizer
    // build may start a process of its own as the run ends.
    while (run.running() && log_of(dir.path()).find("TV:channel3 ") == std::string::npos) {
      for (const pid_t channel : children_of(run.pid())) {
        for (const pid_t solver : children_of(channel)) ::kill(solver, SIGKILL);
      }
    }
    const RunEnd end = run.wait();
    const std::vector<std::string> log = lines_of(log_of(dir.path()));
    caught = has_line(log, kept_start_line("channel1", killed)) && has_line(log, kept_start_line("channel3", killed)) &&
             has_line(log, "CBC failed on TV channel2: " + killed + ".");
    if (!caught) continue;
    ASSERT_EQ(end.exit_status, 0) << end.out << end.err;
    std::vector<std::string> out = lines_of(end.out);
    erase_preselection_warnings(out);
    const std::vector<std::string> planned(std::find(out.begin(), out.end(), "channel1       \tSuccess"), out.end());
    EXPECT_EQ(planned, (std::vector<std::string>{"channel1       \tSuccess", "channel2       \tFailed",
                                                 failed_warning("channel2", killed), "channel3       \tSuccess"}))
        << end.out;
    for (const char* summary : {"TV:channel1 ", "TV:channel3 "}) {
      EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
        return l.starts_with(summary) && l.find("Status: Integer Feasible ") != std::string::npos;
      })) << summary;
    }
    EXPECT_TRUE(has_line(log, failed_warning("channel2", killed)));
    const auto wb = open_plan_out(dir.path());
    ASSERT_TRUE(wb);
    int labels = 0;
    for (const int row : shared_channel1_rows) {
      for (const auto& text : day_texts(*wb->sheet_by_name("Shared"), row)) labels += text.empty() ? 0 : 1;
    }
    EXPECT_GT(labels, 0) << "channel1's start plan is written";
  }
  EXPECT_TRUE(caught) << "no run had every solver process killed";
}

// Under an address space of 120 MB the run reads and prepares a channel of 120 shows, a
// month and five spots (it needs 65 MB at most), but CBC needs 200 MB for it: every call
// runs out of memory, and the start plan stands.
TEST(SolverFailure, SolverOutOfMemoryKeepsTheStartPlan) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
  TempDir dir;
  generated::CampaignShape shape;
  shape.channels = 1;
  shape.shows = 120;
  shape.spots = 5;
  generated::write_campaign(shape, dir.path());
  SpawnedRun run(dir.path(), std::nullopt, rlim_t{120} << 20);
  const RunEnd end = run.wait();
  ASSERT_EQ(end.exit_status, 0) << end.out << end.err;
  EXPECT_NE(end.out.find("channel1       \tSuccess\n"), std::string::npos) << end.out;
  EXPECT_EQ(end.out.find("Warning"), std::string::npos) << end.out;
  const std::vector<std::string> log = lines_of(log_of(dir.path()));
  EXPECT_TRUE(has_line(log, kept_start_line("channel1", "out of memory"))) << log_of(dir.path());
}

}  // namespace
}  // namespace spotplan::testing
