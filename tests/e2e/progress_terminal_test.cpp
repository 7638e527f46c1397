// What only a terminal shows: the live progress line, drawn and erased, and the results
// table at the end of the run.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

struct TerminalRun {
  int exit_status = -1;
  std::string screen;  // everything the program wrote to its terminal
};

// Runs the binary in dir with standard output and the error stream on a pseudo-terminal.
TerminalRun run_on_terminal(const std::filesystem::path& dir) {
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::execl(SPOTPLAN_BINARY, SPOTPLAN_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  TerminalRun run;
  if (pid < 0) return run;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the program has closed the terminal
    run.screen.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string erase = "\r\x1b[K";

// The lines drawn, each as it was drawn after the erase.
std::vector<std::string> drawn_lines(const std::string& screen) {
  std::vector<std::string> lines;
  const std::string end = "\x1b[K";
  for (std::size_t at = screen.find(erase); at != std::string::npos; at = screen.find(erase, at + 1)) {
    const std::size_t from = at + erase.size();
    const std::size_t to = screen.find(end, from);
    if (to != std::string::npos && to > from && screen.find('\r', from) >= to)
      lines.push_back(screen.substr(from, to - from));
  }
  return lines;
}

TEST(ProgressLine, ShowsTheWholeRunAndIsErasedBeforeEveryStatusLine) {
  TempDir dir;
  write_campaign(standard_campaign(), dir.path());
  const TerminalRun run = run_on_terminal(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.screen;

  // Every line gives the run's count of channels done, its time and at most how long the
  // rest takes, then each channel being solved.
  const std::regex run_line(R"([0-3]/3 done  \d+ s, at most (\d+ min )?\d+ s left(  \|  channel[123] .*)*)");
  const std::vector<std::string> lines = drawn_lines(run.screen);
  ASSERT_FALSE(lines.empty()) << run.screen;
  EXPECT_TRUE(lines.front().starts_with("0/3 done  0 s, at most ")) << lines.front();
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::regex_match(line, run_line)) << line;
  }
  // Each channel is shown while it is prepared, with its search's figures (a channel of this
  // size ends within a second) and with the plan it keeps; once a plan was shown, never "no
  // plan yet" again.
  for (const std::string tv : {"channel1", "channel2", "channel3"}) {
    const std::regex best(tv + R"( \d+ s best [\d,.]+)");
    const std::regex solving(tv + R"( \d+ s (best|no plan yet))");
    const std::regex none(tv + R"( \d+ s no plan yet)");
    bool shown_best = false;
    bool shown_preparing = false;
    bool shown_solving = false;
    bool shown_kept = false;
    for (const std::string& line : lines) {
      shown_kept = shown_kept || line.find(tv + " keeps ") != std::string::npos;
      shown_preparing = shown_preparing || line.find(tv + " preparing") != std::string::npos;
      shown_solving = shown_solving || std::regex_search(line, solving);
      if (shown_best) {
        EXPECT_FALSE(std::regex_search(line, none)) << line;
      }
      shown_best = shown_best || std::regex_search(line, best);
    }
    EXPECT_TRUE(shown_preparing) << tv << " in\n" << run.screen;
    EXPECT_TRUE(shown_solving) << tv << " in\n" << run.screen;
    // When its search is over, the plan that it keeps.
    EXPECT_TRUE(shown_kept) << tv << " in\n" << run.screen;
  }
  // Each status line starts on a clean line: right after the erased progress line, or after
  // the line before it.
  for (const char* status : {"channel1       \tSuccess", "channel2       \tSuccess", "channel3       \tSuccess"}) {
    const auto at = run.screen.find(status);
    ASSERT_NE(at, std::string::npos) << status;
    EXPECT_TRUE(run.screen.substr(at - erase.size(), erase.size()) == erase || run.screen[at - 1] == '\n') << status;
  }
  // Nothing of the line is left at the end of the run.
  const auto last_progress = run.screen.rfind(" done  ");
  const auto last_erase = run.screen.rfind(erase);
  EXPECT_GT(last_erase, last_progress);
}

TEST(ProgressLine, NothingOfItWithoutATerminal) {
  TempDir dir;
  write_campaign(standard_campaign(), dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  for (const std::string& line : run.out_lines()) {
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(Warning: .*|channel\d {7}\t(Success|Failed))"))) << line;
  }
  EXPECT_FALSE(run.log.empty());
  EXPECT_EQ(run.log.find(" done  "), std::string::npos);
  EXPECT_EQ(run.log.find('\x1b'), std::string::npos);
}

TEST(ResultsTableOnATerminal, FollowsTheStatusLinesAndTheClosingWarning) {
  TempDir dir;
  Campaign campaign = standard_campaign();
  make_channel2_fail(campaign);
  write_campaign(campaign, dir.path());
  const TerminalRun run = run_on_terminal(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.screen;

  // The table and the file lines, as the log file ends with them after the closing warning.
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().rfind("log_", 0) == 0) log = read_file(entry.path());
  }
  const std::string last_hint =
      "6) check if budgets per ISO week are too tight, this can be problematic when budgets "
      "are low; \n";
  const auto hint_in_log = log.find(last_hint);
  ASSERT_NE(hint_in_log, std::string::npos) << log;
  std::string table = log.substr(hint_in_log + last_hint.size());
  ASSERT_NE(table.find("\nChannel "), std::string::npos) << table;
  ASSERT_NE(table.find("\nChannel 2 "), std::string::npos) << table;
  ASSERT_NE(table.find("Report:  "), std::string::npos) << table;

  // On the terminal the same lines, each ended by the terminal's CR LF, right after the
  // status lines and the closing warning.
  std::string on_screen;
  for (std::size_t at = 0, end; (end = table.find('\n', at)) != std::string::npos; at = end + 1) {
    on_screen += table.substr(at, end - at) + "\r\n";
  }
  // While the rules that keep channel2 from a plan are looked for, the line says so; its
  // status line is followed by the warnings that name them, as one channel's lines.
  const auto finding = run.screen.find("channel2 finding why there is no plan");
  ASSERT_NE(finding, std::string::npos) << run.screen;
  const std::string failed = "channel2       \tFailed\r\n";
  const auto after_failed = run.screen.find(failed);
  ASSERT_NE(after_failed, std::string::npos) << run.screen;
  EXPECT_LT(finding, after_failed);
  EXPECT_EQ(run.screen.substr(after_failed + failed.size(), 18), "Warning: channel2:") << run.screen;

  const auto status = run.screen.find("channel3       \tSuccess");
  const auto warning = run.screen.find("Warning: Some of TVs were not solved");
  const auto hint = run.screen.find(last_hint.substr(0, last_hint.size() - 1) + "\r\n");
  ASSERT_NE(status, std::string::npos) << run.screen;
  ASSERT_NE(warning, std::string::npos) << run.screen;
  ASSERT_NE(hint, std::string::npos) << run.screen;
  EXPECT_LT(status, warning);
  EXPECT_EQ(run.screen.substr(hint + last_hint.size() + 1), on_screen);
}

}  // namespace
}  // namespace spotplan::testing
