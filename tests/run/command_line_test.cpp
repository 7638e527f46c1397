// Reading the command line; what the binary then does is tested end to end.
#include <gtest/gtest.h>

#include "run/command_line.h"

namespace spotplan {
namespace {

struct LineCase {
  std::vector<std::string> arguments;
  Action action;
  std::string folder;
  std::string error;
  std::optional<int> jobs = std::nullopt;
};

const std::string bad_jobs = "--jobs takes a whole number of channels from 1 to 1024, found ";

TEST(CommandLine, ArgumentsGiveTheActionTheFolderOrTheProblem) {
  const LineCase cases[] = {
      {{}, Action::plan, "", ""},
      {{"../spring"}, Action::plan, "../spring", ""},
      {{"--check"}, Action::check, "", ""},
      {{"spring", "--check"}, Action::check, "spring", ""},
      {{"--help"}, Action::help, "", ""},
      {{"--version", "spring"}, Action::version, "", ""},
      {{"--version", "--help"}, Action::help, "", ""},
      {{"--help", "--bogus"}, Action::usage_error, "", "unknown option \"--bogus\""},
      {{"-"}, Action::usage_error, "", "unknown option \"-\""},
      {{"--check=yes"}, Action::usage_error, "", "unknown option \"--check=yes\""},
      {{"a", "b", "c"}, Action::usage_error, "", "one campaign folder at most, found 3: \"a\" and \"b\""},
      {{""}, Action::usage_error, "", "the campaign folder is an empty name"},
      // After "--" every argument is a folder, options and "--" included.
      {{"--", "-x"}, Action::plan, "-x", ""},
      {{"--check", "--", "--help"}, Action::check, "--help", ""},
      {{"--", "--"}, Action::plan, "--", ""},
      {{"--", "-"}, Action::plan, "-", ""},
      {{"-x", "--"}, Action::usage_error, "", "unknown option \"-x\""},
      {{"spring", "--", "-x"}, Action::usage_error, "", "one campaign folder at most, found 2: \"spring\" and \"-x\""},
      {{"--", ""}, Action::usage_error, "", "the campaign folder is an empty name"},
      {{"--jobs", "2", "--", "-x"}, Action::plan, "-x", "", 2},
      {{"--", "--jobs", "2"}, Action::usage_error, "", "one campaign folder at most, found 2: \"--jobs\" and \"2\""},
      {{"--jobs", "4", "spring"}, Action::plan, "spring", "", 4},
      {{"--jobs=1024"}, Action::plan, "", "", 1024},
      {{"--check", "--jobs=1"}, Action::check, "", "", 1},
      {{"--jobs"}, Action::usage_error, "", "--jobs needs a number of channels"},
      {{"--jobs", "0"}, Action::usage_error, "", bad_jobs + "\"0\""},
      {{"--jobs=1025"}, Action::usage_error, "", bad_jobs + "\"1025\""},
      {{"--jobs=-1"}, Action::usage_error, "", bad_jobs + "\"-1\""},
      {{"--jobs=2.5"}, Action::usage_error, "", bad_jobs + "\"2.5\""},
      {{"--jobs="}, Action::usage_error, "", bad_jobs + "\"\""},
      {{"--jobs", "x"}, Action::usage_error, "", bad_jobs + "\"x\""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = parse_command_line(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.folder, c.folder);
    EXPECT_EQ(line.error, c.error);
    EXPECT_EQ(line.jobs, c.jobs);
  }
}

TEST(CommandLine, TheUsageListsEveryOptionInOneColumn) {
  const std::string text = usage_text();
  EXPECT_NE(text.find("\n"
                      "  --check    read and check every input, solve nothing, write only the log\n"
                      "  --jobs N   plan at most N channels at once (by default as many as the cores\n"
                      "             it may run on, fewer when memory would not hold them)\n"
                      "  --help     show this text\n"
                      "  --version  show the versions of spotplan and of the CBC solver\n"
                      "\n"),
            std::string::npos)
      << text;
}

TEST(CommandLine, VersionNamesTheSolverLibraryThatRuns) {
  const std::string text = version_text();
  EXPECT_TRUE(text.starts_with("spotplan ")) << text;
  EXPECT_TRUE(text.ends_with(std::string("\nCBC ") + CBC_PACKAGE_VERSION + "\n")) << text;
}

}  // namespace
}  // namespace spotplan
