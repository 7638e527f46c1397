// The campaign folder as a whole: the wrong folder, a folder that lacks an input, one that
// cannot be written in, inputs open in a spreadsheet application, and two runs in one folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>
#include <algorithm>

#include <csignal>
#include <cstdlib>
#include <thread>

#include "e2e_campaign.h"
#include "spawned_run.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

// What a folder holds, by name, sorted.
std::vector<std::string> folder_listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CampaignFolder, WithNoneOfTheInputsIsNamedAndGetsNoLogFile) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--check"}}) {
    TempDir dir;
    write_file(dir / "holiday.jpg", "not a campaign");
    TempDir outputs;
    const RunResult run = run_spotplan_in(outputs.path(), [&] {
      std::vector<std::string> with_folder = arguments;
      with_folder.push_back(dir.path().string());
      return with_folder;
    }());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error: " + dir.path().string() +
                           " holds none of config.json, brief.xlsx, buying_conditions.xlsx and plan.xlsx: it is no "
                           "campaign folder; run spotplan in one, or name it: spotplan FOLDER\n");
    EXPECT_EQ(folder_listing(dir.path()), std::vector<std::string>{"holiday.jpg"});
  }
}

TEST(CampaignFolder, ThatLacksAnInputIsNamedWithWhatItLacks) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--check"}}) {
    TempDir dir;
    write_campaign(clean_campaign(), dir.path());
    fs::remove(dir / "brief.xlsx");
    fs::remove(dir / "plan.xlsx");
    const RunResult run = run_spotplan_in(dir.path(), arguments);
    EXPECT_EQ(run.exit_status, 1);
    const std::string error =
        "Error: the campaign folder " + dir.path().string() + " has no brief.xlsx and no plan.xlsx";
    EXPECT_EQ(run.err, error + "\n");
    ASSERT_FALSE(run.log_lines().empty());
    EXPECT_EQ(run.log_lines().back(), error);
  }
}

// A check reads every input in a folder it cannot write in, and says that it wrote no log.
TEST(CampaignFolder, ThatIsReadOnlyIsCheckedWithoutALog) {
  TempDir dir;
  write_campaign(clean_campaign(), dir.path());
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  for (const auto& entry : fs::directory_iterator(dir.path())) ::chmod(entry.path().c_str(), 0444);
  // Root writes anywhere: the check then runs as nobody.
  const std::string as_user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  if (!as_user.empty() && std::system((as_user + "true").c_str()) != 0) {
    GTEST_SKIP() << "root here cannot run the check as another user";
  }
  TempDir outputs;
  const std::string command = "cd '" + dir.path().string() + "' && " + as_user + "'" SPOTPLAN_BINARY "' --check > '" +
                              (outputs / "out").string() + "' 2> '" + (outputs / "err").string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(outputs / "out") << read_file(outputs / "err");
  const std::string out = read_file(outputs / "out");
  EXPECT_NE(out.find("channel3       \t3 shows on sheet \"Channel 3\"\n"
                     "Check done: 3 channels ready to plan, nothing to correct.\n"
                     "No log was written: cannot write the log file log_"),
            std::string::npos)
      << out;
  EXPECT_TRUE(out.ends_with(".txt: Permission denied\n")) << out;
  EXPECT_TRUE(log_files(dir.path()).empty());
  ::chmod(dir.path().c_str(), 0755);
}

struct OpenInputCase {
  const char* file;
  const char* lock;
};

TEST(CampaignFolder, InputsOpenInASpreadsheetApplicationGetAWarning) {
  for (const OpenInputCase c :
       {OpenInputCase{"brief.xlsx", ".~lock.brief.xlsx#"}, OpenInputCase{"plan.xlsx", "~$plan.xlsx"},
        OpenInputCase{"buying_conditions.xlsx", ".~lock.buying_conditions.xlsx#"}}) {
    const std::string warning =
        std::string("Warning: ") + c.file + " seems to be open in a spreadsheet application: its lock file " + c.lock +
        " lies beside it. The run reads " + c.file + " as it was last saved; save it there first if it has changes.";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--check"}}) {
      TempDir dir;
      write_campaign(clean_campaign(), dir.path());
      write_file(dir / c.lock, "planner,host");
      const RunResult run = run_spotplan_in(dir.path(), arguments);
      EXPECT_EQ(run.exit_status, arguments.empty() ? 0 : 1) << run.out << run.err;
      ASSERT_FALSE(run.out_lines().empty());
      EXPECT_EQ(run.out_lines().front(), warning);
      EXPECT_NE(run.log.find(warning + "\n"), std::string::npos);
    }
  }
}

// Waits until the run has written its first log line, and so holds the folder.
bool wait_for_log(SpawnedRun& run, const fs::path& dir) {
  for (int i = 0; i < 6000 && run.running(); ++i) {
    if (!log_files(dir).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !log_files(dir).empty();
}

// A second run in a folder that a run is planning ends at once; the lock leaves no file
// behind and dies with the run that held it, even one killed outright.
TEST(CampaignFolder, ASecondRunWhileOneIsPlanningEndsAtOnce) {
  TempDir dir;
  write_campaign(clean_campaign(), dir.path());
  const std::vector<std::string> inputs = folder_listing(dir.path());
  {
    SpawnedRun first(dir.path());
    ASSERT_TRUE(wait_for_log(first, dir.path()));
    ASSERT_TRUE(first.pause());
    TempDir outputs;
    const RunResult second = run_spotplan_in(outputs.path(), {dir.path().string()}, dir.path());
    EXPECT_EQ(second.exit_status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "Error: another run of spotplan is planning the campaign folder " + dir.path().string() +
                              "; wait until it has ended\n");
    EXPECT_EQ(log_files(dir.path()).size(), 1u);
    // A check reads, writes no plan, and may run beside it.
    const RunResult check = run_spotplan_in(outputs.path(), {"--check", dir.path().string()}, dir.path());
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    first.resume();
    const RunEnd end = first.wait();
    EXPECT_EQ(end.exit_status, 0) << end.out << end.err;
  }
  {
    SpawnedRun killed(dir.path());
    ASSERT_TRUE(wait_for_log(killed, dir.path()));
    killed.send(SIGKILL);
    killed.wait();
  }
  TempDir outputs;
  const RunResult after = run_spotplan_in(outputs.path(), {dir.path().string()}, dir.path());
  EXPECT_EQ(after.exit_status, 0) << after.out << after.err;
  std::vector<std::string> left = folder_listing(dir.path());
  std::erase_if(left, [](const std::string& name) { return name.starts_with("log_"); });
  std::vector<std::string> expected = inputs;
  expected.insert(expected.end(), {"plan_out.xlsx", "plan_report.xlsx"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace spotplan::testing
