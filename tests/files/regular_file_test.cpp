#include "files/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "files/file_io.h"
#include "support/temp_dir.h"

namespace spotplan::files {
namespace {

using testing::TempDir;
using testing::write_file;

struct OpenCase {
  const char* name;
  std::function<std::filesystem::path(const TempDir&)> make;
  OpenFailure failure;
  const char* reason;
};

class OpenRegularFileTest : public ::testing::TestWithParam<OpenCase> {};

// None of these may block or be read: a named pipe without writer would block a plain open.
TEST_P(OpenRegularFileTest, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  const InputFile file = open_regular_file(GetParam().make(dir));
  EXPECT_FALSE(file);
  EXPECT_FALSE(file.fd.valid());
  EXPECT_EQ(file.failure, GetParam().failure);
  EXPECT_EQ(file.reason(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenRegularFileTest,
                         ::testing::Values(OpenCase{"Missing", [](const TempDir& d) { return d / "config.json"; },
                                                    OpenFailure::system_error, "No such file or directory"},
                                           OpenCase{"Folder", [](const TempDir& d) { return d.path(); },
                                                    OpenFailure::folder, "it is a folder"},
                                           OpenCase{"NamedPipe",
                                                    [](const TempDir& d) {
                                                      ::mkfifo((d / "fifo").c_str(), 0600);
                                                      return d / "fifo";
                                                    },
                                                    OpenFailure::not_regular, "not a regular file"},
                                           OpenCase{"Device",
                                                    [](const TempDir&) { return std::filesystem::path("/dev/zero"); },
                                                    OpenFailure::not_regular, "not a regular file"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenRegularFile, OpensARegularFileThroughALinkWithItsSizeAndPermissions) {
  TempDir dir;
  write_file(dir / "config.json", "{\"a\": 1}");
  ::chmod((dir / "config.json").c_str(), 0640);
  std::filesystem::create_symlink(dir / "config.json", dir / "link.json");
  const InputFile file = open_regular_file(dir / "link.json");
  ASSERT_TRUE(file) << file.reason();
  EXPECT_EQ(file.size, 8u);
  EXPECT_EQ(file.permissions, 0640u);
  const ReadResult read = read_at_most(file.fd.get(), 100);
  EXPECT_EQ(read.bytes, "{\"a\": 1}");
  EXPECT_EQ(read.error_number, 0);
}

// What may stand under the log file's name: each is refused at once, and nothing outside is
// written or created through it.
TEST(OpenRegularFileToAppend, RefusesLinksPipesDevicesAndFolders) {
  TempDir dir;
  TempDir outside;
  write_file(outside / "kept.txt", "kept\n");
  std::filesystem::create_symlink(outside / "kept.txt", dir / "link");
  std::filesystem::create_symlink(outside / "new.txt", dir / "dangling");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "read fifo").c_str(), 0600), 0);
  // A named pipe that someone reads: the open itself succeeds, the type check refuses it.
  const UniqueFd reader(::open((dir / "read fifo").c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(reader.valid());
  std::filesystem::create_directory(dir / "folder");
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {dir / "link", "it is a symbolic link"},
      {dir / "dangling", "it is a symbolic link"},
      {dir / "fifo", "not a regular file"},
      {dir / "read fifo", "not a regular file"},
      {"/dev/null", "not a regular file"},
      {dir / "folder", "it is a folder"},
      {dir / "none" / "log", "No such file or directory"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path.string());
    const InputFile file = open_regular_file_to_append(path);
    EXPECT_FALSE(file);
    EXPECT_FALSE(file.fd.valid());
    EXPECT_EQ(file.reason(), reason);
  }
  EXPECT_EQ(testing::read_file(outside / "kept.txt"), "kept\n");
  EXPECT_FALSE(std::filesystem::exists(outside / "new.txt"));
}

TEST(OpenRegularFileToAppend, CreatesAMissingFileWithTheModeAndAppendsToAnExistingOne) {
  TempDir dir;
  const mode_t mask = ::umask(022);
  {
    const InputFile created = open_regular_file_to_append(dir / "log.txt", 0640);
    ASSERT_TRUE(created) << created.reason();
    EXPECT_EQ(write_all(created.fd.get(), "one\n", 4), 0);
  }
  {
    const InputFile existing = open_regular_file_to_append(dir / "log.txt", 0600);
    ASSERT_TRUE(existing) << existing.reason();
    EXPECT_EQ(write_all(existing.fd.get(), "two\n", 4), 0);
  }
  ::umask(mask);
  EXPECT_EQ(testing::read_file(dir / "log.txt"), "one\ntwo\n");
  EXPECT_EQ(std::filesystem::status(dir / "log.txt").permissions(), std::filesystem::perms::owner_read |
                                                                        std::filesystem::perms::owner_write |
                                                                        std::filesystem::perms::group_read);
}

TEST(ReadAtMost, StopsOneByteAfterTheLimit) {
  TempDir dir;
  write_file(dir / "big", std::string(200000, 'x'));
  const InputFile file = open_regular_file(dir / "big");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_at_most(file.fd.get(), 1000).bytes.size(), 1001u);
}

}  // namespace
}  // namespace spotplan::files
