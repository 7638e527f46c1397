#include "runlog/log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <utility>

#include "support/log_capture.h"

namespace spotplan {
namespace {

using spotplan::testing::LogCapture;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class LogTest : public ::testing::Test {
 protected:
  std::string log() const { return capture_.text(); }

  LogCapture capture_;
};

TEST(LogFileName, IsFixedFromTheLocalClockAnd27CharactersLong) {
  const std::string& name = log_file_name();
  EXPECT_EQ(name.size(), 27u);
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(log_\d{4}_\d{2}_\d{2}_\d{2}_\d{2}_\d{2}\.txt)"))) << name;
}

TEST(Sepline, Is35HyphenMinus) { EXPECT_EQ(sepline(), "-----------------------------------"); }

TEST_F(LogTest, EachFunctionReachesItsDestinations) {
  CaptureStdout();
  log_console_only("console");
  log_file_only("file");
  log_all("both");
  log_warning("careful");
  EXPECT_EQ(GetCapturedStdout(), "console\nboth\nWarning: careful\n");
  EXPECT_EQ(log(), "file\nboth\nWarning: careful\n");
}

TEST_F(LogTest, MultiLineMessageGetsThePrefixOnItsFirstLineOnly) {
  CaptureStdout();
  log_warning("one\ntwo\nthree");
  EXPECT_EQ(GetCapturedStdout(), "Warning: one\ntwo\nthree\n");
  EXPECT_EQ(log(), "Warning: one\ntwo\nthree\n");
}

TEST_F(LogTest, ErrorWritesBothDestinationsThenEndsTheRun) {
  CaptureStdout();
  log_warning("first");
  bool aborted = false;
  try {
    log_error("second");
  } catch (const RunAborted& end) {
    aborted = true;
    EXPECT_EQ(end.exit_status, 1);
  }
  EXPECT_TRUE(aborted);
  EXPECT_EQ(GetCapturedStdout(), "Warning: first\nError: second\n");
  EXPECT_EQ(log(), "Warning: first\nError: second\n");
}

TEST_F(LogTest, AppendsToAnExistingFile) {
  spotplan::testing::write_file(capture_.dir() / "log.txt", "earlier run\n");
  log_file_only("this run");
  EXPECT_EQ(log(), "earlier run\nthis run\n");
}

TEST_F(LogTest, RunAbortedIsNoStandardException) {
  // A generic handler for std::exception must never swallow the end of a run.
  bool swallowed = false;
  try {
    try {
      fail("config.json: member \"brief\" is missing");
    } catch (const std::exception&) {
      swallowed = true;
    }
  } catch (const RunAborted&) {
  }
  EXPECT_FALSE(swallowed);
  EXPECT_EQ(log(), "Error: config.json: member \"brief\" is missing\n");
}

TEST_F(LogTest, ErrorStreamOnlyMessageStaysOutOfTheLog) {
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(fail_error_stream_only("interval problem"), RunAborted);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "interval problem\n");
  EXPECT_FALSE(std::filesystem::exists(capture_.dir() / "log.txt"));
}

// The message names the log file and gives the reason: what stands under its name, or the
// call that failed.
TEST(LogFile, UnwritableLogEndsTheRunWithTheReason) {
  const std::string saved = log_file_name();
  const spotplan::testing::TempDir dir;
  spotplan::testing::write_file(dir / "elsewhere.txt", "");
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "log.txt");
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent-folder/log.txt", "No such file or directory"},
      {(dir / "log.txt").string(), "it is a symbolic link"},
      {"/dev/null", "not a regular file"},
  };
  for (const auto& [file, reason] : cases) {
    set_log_file_name(file);
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(log_file_only("lost"), RunAborted);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: cannot write the log file " + file + ": " + reason + "\n");
  }
  set_log_file_name(saved);
  EXPECT_EQ(spotplan::testing::read_file(dir / "elsewhere.txt"), "");
}

// A write that fails (here on the file-size limit, as it would on a full disk) gives the
// reason of that write.
TEST(LogFileDeathTest, AFailedWriteEndsTheRunWithItsReason) {
  const spotplan::testing::TempDir dir;
  const std::string file = (dir / "log.txt").string();
  // The limit leaves room for the message in the death test's capture of the error stream.
  constexpr rlim_t size_limit = 4096;
  spotplan::testing::write_file(file, std::string(size_limit, 'x'));
  const auto write_beyond_the_limit = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{size_limit, size_limit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    set_log_file_name(file);
    try {
      log_file_only("lost");
    } catch (const RunAborted& end) {
      std::_Exit(end.exit_status);
    }
    std::_Exit(0);
  };
  EXPECT_EXIT(write_beyond_the_limit(), ::testing::ExitedWithCode(1),
              "^Error: cannot write the log file " + file + ": File too large\n$");
}

}  // namespace
}  // namespace spotplan
