// Several campaign folders planned at once by GNU parallel, as docs/batch.md shows: each
// folder gets its own outputs and its own exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

// Each folder's exit status, from the job log of GNU parallel (a header, then one line per
// job: Seq Host Starttime JobRuntime Send Receive Exitval Signal Command).
std::map<std::string, int> exit_statuses(const fs::path& joblog) {
  std::map<std::string, int> statuses;
  std::ifstream in(joblog);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    std::vector<std::string> columns;
    while (std::getline(fields, field, '\t')) columns.push_back(field);
    if (columns.size() < 9) continue;
    statuses[fs::path(columns[8].substr(columns[8].rfind(' ') + 1)).filename().string()] = std::stoi(columns[6]);
  }
  return statuses;
}

TEST(Batch, ThreeFoldersThroughGnuParallelEachWithItsOutputsAndExitStatus) {
  if (std::system("command -v parallel > /dev/null") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  TempDir campaigns;
  for (const char* name : {"spring", "summer", "autumn"}) {
    fs::create_directory(campaigns / name);
    write_campaign(standard_campaign(), campaigns / name);
  }
  // autumn lacks its buying conditions: its run ends with an error.
  fs::remove(campaigns / "autumn" / "buying_conditions.xlsx");
  const std::string command = "cd '" + campaigns.path().string() +
                              "' && parallel --will-cite --joblog joblog.txt --jobs 3 '" + SPOTPLAN_PINNED_BINARY +
                              "' --jobs 1 {} ::: spring summer autumn > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // The exit status of parallel is how many runs failed.
  EXPECT_EQ(WEXITSTATUS(status), 1) << read_file(campaigns / "err.txt");
  EXPECT_EQ(exit_statuses(campaigns / "joblog.txt"),
            (std::map<std::string, int>{{"autumn", 1}, {"spring", 0}, {"summer", 0}}));
  for (const char* name : {"spring", "summer"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(open_plan_out(campaigns / name));
    EXPECT_TRUE(fs::exists(campaigns / name / "plan_report.xlsx"));
    ASSERT_EQ(log_files(campaigns / name).size(), 1u);
    EXPECT_NE(read_file(log_files(campaigns / name).front()).find("TV:channel3"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(campaigns / "autumn" / "plan_out.xlsx"));
  // Each run's lines come out together: the status lines of both plans, and autumn's error.
  const std::string out = read_file(campaigns / "out.txt");
  std::size_t successes = 0;
  for (std::size_t at = out.find("\tSuccess"); at != std::string::npos; at = out.find("\tSuccess", at + 1)) ++successes;
  EXPECT_EQ(successes, 6u) << out;
  EXPECT_NE(read_file(campaigns / "err.txt").find("Error: "), std::string::npos);
}

}  // namespace
}  // namespace spotplan::testing
