// Runs that end while they save plan_out.xlsx: by Ctrl-C (SIGINT), SIGTERM, SIGKILL, or a
// file-size limit below the plan. Whatever ends them, plan_out.xlsx is the old file or the
// whole new one, and no temporary file stays behind.
#include <gtest/gtest.h>
#include <zip.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <set>

#include "e2e_campaign.h"
#include "spawned_run.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

// An incompressible part stored in plan.xlsx, so that the save takes long enough
// (they flush it to disk) to be caught in the act.
constexpr std::size_t filler_bytes = std::size_t{8} << 20;

void add_filler(const fs::path& plan) {
  static const std::string filler = [] {
    std::string bytes(filler_bytes, '\0');
    std::mt19937_64 random(14);
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
  }();
  int code = 0;
  zip_t* archive = zip_open(plan.c_str(), 0, &code);
  ASSERT_NE(archive, nullptr);
  zip_source_t* source = zip_source_buffer(archive, filler.data(), filler.size(), 0);
  const auto index = zip_file_add(archive, "xl/media/filler.bin", source, 0);
  ASSERT_GE(index, 0);
  ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0), 0);
  ASSERT_EQ(zip_close(archive), 0);
}

const std::set<std::string> inputs = {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"};

bool belongs(const std::string& name) {
  return inputs.contains(name) || name == "plan_out.xlsx" || name == "plan_report.xlsx" ||
         (name.starts_with("log_") && name.ends_with(".txt"));
}

// Names in the folder that are neither inputs nor what a run writes.
std::vector<std::string> strays(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!belongs(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  }
  return names;
}

// Whether the run holds a file of the folder other than those: the temporary file of the save (an unnamed one shows as
// "FOLDER/#12345 (deleted)").
bool holds_temporary(const SpawnedRun& run, const fs::path& dir) {
  const std::string prefix = dir.string() + "/";
  for (const std::string& target : run.open_files()) {
    if (target.starts_with(prefix) && !belongs(target.substr(prefix.size()))) return true;
  }
  return false;
}

class HeavyCampaign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    campaign_ = new TempDir;
    write_campaign(standard_campaign(), campaign_->path());
    add_filler(campaign_->path() / "plan.xlsx");
  }
  static void TearDownTestSuite() {
    delete campaign_;
    campaign_ = nullptr;
  }
  // A fresh copy of the campaign folder, as the canonical path that /proc shows.
  static fs::path fresh_folder(const TempDir& dir) {
    for (const std::string& name : inputs) fs::copy_file(campaign_->path() / name, dir / name);
    return fs::canonical(dir.path());
  }
  static TempDir* campaign_;
};
TempDir* HeavyCampaign::campaign_ = nullptr;

struct Interruption {
  const char* name;
  int signal;
};

class InterruptionTest : public HeavyCampaign, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptionTest, LeavesNoTemporaryFileAndAWholePlanOut) {
  const Interruption& p = GetParam();
  // The signal must land while the temporary file is open; a run that slips past is tried again.
  constexpr int attempts = 10;
  bool caught = false;
  for (int attempt = 0; attempt < attempts && !caught; ++attempt) {
    TempDir dir;
    const fs::path folder = fresh_folder(dir);
    // The plan of an earlier run: the run's save replaces it whole, or not at all.
    const std::string earlier = "the plan of an earlier run";
    write_file(folder / "plan_out.xlsx", earlier);
    SpawnedRun run(folder);
    while (run.running() && !caught) {
      const bool now = holds_temporary(run, folder) || !strays(folder).empty();
      if (!now || !run.pause()) continue;
      caught = holds_temporary(run, folder);
      if (caught) run.send(p.signal);
      run.resume();
    }
    const RunEnd end = run.wait();
    if (!caught) continue;
    EXPECT_EQ(end.signal, p.signal) << end.err;
    // Caught before the rename, the save did not happen: plan_out.xlsx is still the earlier
    // one; caught after it, it is the whole new plan.
    const std::string after = read_file(folder / "plan_out.xlsx");
    if (after == earlier) {
      if (p.signal != SIGKILL) {
        EXPECT_TRUE(
            end.out.ends_with("Interrupted: nothing was saved; plan_out.xlsx is still the plan of the earlier run\n"))
            << end.out;
      }
    } else {
      EXPECT_TRUE(open_plan_out(folder)) << "not a whole plan";
    }
    if (p.signal == SIGKILL && !strays(folder).empty()) {
      // Nothing catches SIGKILL: a temporary file that had a name at that moment (the instant
      // before the rename, or all along where the file system has no unnamed files) is
      // removed by the next run.
      EXPECT_EQ(SpawnedRun(folder).wait().exit_status, 0);
    }
    EXPECT_EQ(strays(folder), std::vector<std::string>{});
  }
  EXPECT_TRUE(caught) << "no run was caught saving in " << attempts << " attempts";
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptionTest,
                         ::testing::Values(Interruption{"InterruptDuringSave", SIGINT},
                                           Interruption{"TerminateDuringSave", SIGTERM},
                                           Interruption{"KillDuringSave", SIGKILL}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a file-size limit below the plan, the save's write fails with EFBIG instead of the
// process being killed by SIGXFSZ: the usual message, status 1, nothing left behind.
TEST_F(HeavyCampaign, FileSizeLimitBelowThePlanEndsTheRunWithAMessage) {
  TempDir dir;
  const fs::path folder = fresh_folder(dir);
  SpawnedRun run(folder, rlim_t{1} << 20);
  const RunEnd end = run.wait();
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.err, "Error: plan_out.xlsx: cannot save: cannot write the package: Write error: File too large\n");
  EXPECT_TRUE(end.out.ends_with("Interrupted: nothing was saved; there is no plan_out.xlsx yet\n")) << end.out;
  EXPECT_EQ(strays(folder), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder / "plan_out.xlsx"));
}

}  // namespace
}  // namespace spotplan::testing
