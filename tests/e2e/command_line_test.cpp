// The command line through the binary: the campaign folder as an argument, "--" before it,
// --help, --version and usage errors.
#include <gtest/gtest.h>

#include <regex>

#include "e2e_campaign.h"
#include "run/command_line.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

// A folder holding a campaign of its own, from which the program is started.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { write_campaign(standard_campaign(), here_.path()); }

  // Nothing was planned or logged in the folder the program was started in.
  void expect_nothing_written_here() const {
    EXPECT_FALSE(fs::exists(here_ / "plan_out.xlsx"));
    EXPECT_TRUE(log_files(here_.path()).empty());
  }

  TempDir here_;
};

TEST_F(CommandLineTest, AFolderArgumentPlansThatFolderAndLogsThere) {
  TempDir spring;
  write_campaign(standard_campaign(), spring.path());
  const fs::path relative = fs::relative(spring.path(), here_.path());
  const RunResult run = run_spotplan_in(here_.path(), {relative.string()}, spring.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.out_lines(), (std::vector<std::string>{
                                 "Warning: Missing sheet mapping for tv channel4, so skipping it.",
                                 "channel1       \tSuccess",
                                 "channel2       \tSuccess",
                                 "channel3       \tSuccess",
                             }));
  EXPECT_TRUE(fs::exists(spring / "plan_out.xlsx"));
  ASSERT_EQ(log_files(spring.path()).size(), 1u);
  EXPECT_NE(run.log.find("Solving TV channel3."), std::string::npos);
  expect_nothing_written_here();
}

// "--" ends the options: a folder whose name begins with '-' is planned, not taken for one.
TEST_F(CommandLineTest, AFolderNamedLikeAnOptionFollowsTheEndOfOptions) {
  const fs::path dashed = here_ / "-x";
  fs::create_directory(dashed);
  write_campaign(standard_campaign(), dashed);
  const RunResult run = run_spotplan_in(here_.path(), {"--", "-x"}, dashed);
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out_lines().back(), "channel3       \tSuccess");
  EXPECT_TRUE(fs::exists(dashed / "plan_out.xlsx"));
  ASSERT_EQ(log_files(dashed).size(), 1u);
  expect_nothing_written_here();

  const RunResult without = run_spotplan_in(here_.path(), {"-x"});
  EXPECT_EQ(without.exit_status, 2);
  EXPECT_EQ(without.err, "spotplan: unknown option \"-x\"\n\n" + usage_text());
}

TEST_F(CommandLineTest, HelpAndVersionPrintAndPlanNothing) {
  const RunResult help = run_spotplan_in(here_.path(), {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out, usage_text());
  EXPECT_EQ(help.err, "");
  for (const char* file :
       {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx", "plan_out.xlsx", "log_", "--check"}) {
    EXPECT_NE(help.out.find(file), std::string::npos) << file;
  }

  const RunResult version = run_spotplan_in(here_.path(), {"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(spotplan \d+\.\d+(\.\d+)*\nCBC \d+\.\d+\.\d+\n)")))
      << version.out;
  EXPECT_EQ(version.err, "");
  expect_nothing_written_here();
}

TEST_F(CommandLineTest, UsageErrorsExitWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"-h"}, "unknown option \"-h\""},
      {{"--check", "--force"}, "unknown option \"--force\""},
      {{"spring", "autumn"}, "one campaign folder at most, found 2: \"spring\" and \"autumn\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const RunResult run = run_spotplan_in(here_.path(), c.arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "spotplan: " + c.problem + "\n\n" + usage_text());
  }
  expect_nothing_written_here();
}

TEST_F(CommandLineTest, AFolderThatCannotBeEnteredEndsTheRun) {
  write_file(here_ / "notes.txt", "not a folder");
  struct Case {
    const char* folder;
    const char* reason;
  };
  for (const Case c : {Case{"autumn", "No such file or directory"}, Case{"notes.txt", "Not a directory"}}) {
    const RunResult run = run_spotplan_in(here_.path(), {c.folder});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("Error: cannot open the campaign folder ") + c.folder + ": " + c.reason + "\n");
  }
  expect_nothing_written_here();
}

}  // namespace
}  // namespace spotplan::testing
