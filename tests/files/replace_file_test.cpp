// Replacing a file atomically: with an unnamed temporary file and with the named fallback,
// after a failed write, after a kill, and when a signal ends the process in the middle.
#include "files/atomic_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/signals.h"
#include "support/temp_dir.h"

namespace spotplan::files {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::function<void(int)> writes(const std::string& content) {
  return [content](int fd) {
    if (const int error = write_all(fd, content.data(), content.size()); error != 0) {
      throw FileError(std::strerror(error));
    }
  };
}

unsigned permissions(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

// Both ways of making the temporary file: unnamed (O_TMPFILE) and the named fallback.
class ReplaceFileTest : public ::testing::TestWithParam<bool> {
 protected:
  ReplaceOptions options(std::optional<mode_t> mode = std::nullopt) const { return {mode, GetParam()}; }
  std::filesystem::path target() const { return dir_ / "out.xlsx"; }
  TempDir dir_;
};

TEST_P(ReplaceFileTest, WritesANewFileWithTheUsualPermissions) {
  replace_file(target(), writes("new content"), options());
  EXPECT_EQ(read_file(target()), "new content");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(permissions(target()), 0666u & ~mask);
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"out.xlsx"});
}

TEST_P(ReplaceFileTest, ReplacesAFileKeepingItsPermissionsUnlessOthersAreGiven) {
  write_file(target(), "old");
  ::chmod(target().c_str(), 0640);
  replace_file(target(), writes("second"), options());
  EXPECT_EQ(read_file(target()), "second");
  EXPECT_EQ(permissions(target()), 0640u);
  replace_file(target(), writes("third"), options(0604));
  EXPECT_EQ(read_file(target()), "third");
  EXPECT_EQ(permissions(target()), 0604u);
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"out.xlsx"});
}

TEST_P(ReplaceFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  write_file(target(), "old");
  const auto fails = [](int fd) {
    write_all(fd, "half", 4);
    throw FileError("cannot write out.xlsx: No space left on device");
  };
  EXPECT_THROW(
      try { replace_file(target(), fails, options()); } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "cannot write out.xlsx: No space left on device");
        throw;
      },
      FileError);
  EXPECT_EQ(read_file(target()), "old");
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"out.xlsx"});
}

TEST_P(ReplaceFileTest, AFolderInTheWayFailsTheRenameAndIsLeftAlone) {
  std::filesystem::create_directories(target() / "inside");
  try {
    replace_file(target(), writes("x"), options());
    ADD_FAILURE() << "replaced a folder";
  } catch (const FileError& e) {
    const std::string message = e.what();
    EXPECT_TRUE(message.starts_with("cannot rename ")) << message;
    EXPECT_TRUE(message.ends_with(" over " + target().string() + ": Is a directory")) << message;
  }
  EXPECT_TRUE(std::filesystem::is_directory(target() / "inside"));
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"out.xlsx"});
}

TEST_P(ReplaceFileTest, AMissingFolderIsNamedInTheMessage) {
  const auto missing = dir_ / "no" / "out.xlsx";
  try {
    replace_file(missing, writes("x"), options());
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot create a temporary file in " + (dir_ / "no").string() + ": No such file or directory");
  }
}

// Temporary files that a killed run left (unlocked, of the target's pattern) go with the next
// replacement; a live run's (locked) and anything of another name stay.
TEST_P(ReplaceFileTest, RemovesTheStaleTemporaryFilesOfItsTarget) {
  for (const char* name : {".out.xlsx.AbC123", ".out.xlsx.Locked", ".out.xlsx.tmp", ".out.xlsx.ab-cd1",
                           ".other.xlsx.AbC123", "out.xlsx.AbC123"}) {
    write_file(dir_ / name, "left");
  }
  std::filesystem::create_symlink(dir_ / "out.xlsx.AbC123", dir_ / ".out.xlsx.Link01");
  const int live = ::open((dir_ / ".out.xlsx.Locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  replace_file(target(), writes("x"), options());
  ::close(live);
  EXPECT_EQ(names_in(dir_.path()),
            (std::vector<std::string>{".other.xlsx.AbC123", ".out.xlsx.Link01", ".out.xlsx.Locked", ".out.xlsx.ab-cd1",
                                      ".out.xlsx.tmp", "out.xlsx", "out.xlsx.AbC123"}));
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplaceFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

// A child process replaces out.xlsx and is ended by a real signal in the middle of the write.
struct SignalCase {
  const char* name;
  int signal;
  bool named;
  bool taken_over;  // a library put its own disposition in place after ours
};

class SignalDuringWriteTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringWriteTest, EndsTheProcessByTheSignalLeavingTheOldFile) {
  const SignalCase& c = GetParam();
  TempDir dir;
  const auto target = dir / "out.xlsx";
  write_file(target, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_signal_handlers();
    if (c.taken_over) std::signal(c.signal, SIG_IGN);
    replace_file(target,
                 [&](int fd) {
                   write_all(fd, "half of the new", 15);
                   ::raise(c.signal);
                 },
                 {std::nullopt, c.named});
    ::_exit(0);  // the signal did not end it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), c.signal);
  EXPECT_EQ(read_file(target), "old");
  std::vector<std::string> left = names_in(dir.path());
  if (c.signal == SIGKILL) {
    // Nothing can catch SIGKILL: a named temporary file stays until the next replacement.
    if (c.named) {
      EXPECT_EQ(left.size(), 2u);
    }
    replace_file(target, writes("next"));
    left = names_in(dir.path());
    EXPECT_EQ(read_file(target), "next");
  }
  EXPECT_EQ(left, std::vector<std::string>{"out.xlsx"});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringWriteTest,
                         ::testing::Values(SignalCase{"InterruptUnnamed", SIGINT, false, false},
                                           SignalCase{"InterruptNamed", SIGINT, true, false},
                                           SignalCase{"TerminateNamed", SIGTERM, true, false},
                                           SignalCase{"HangUpNamed", SIGHUP, true, false},
                                           SignalCase{"InterruptNamedAfterALibraryTookTheSignal", SIGINT, true, true},
                                           SignalCase{"KillUnnamed", SIGKILL, false, false},
                                           SignalCase{"KillNamed", SIGKILL, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spotplan::files
