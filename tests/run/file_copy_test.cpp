#include "run/file_copy.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace spotplan {
namespace {

using spotplan::testing::read_file;
using spotplan::testing::TempDir;
using spotplan::testing::write_file;

TEST(CopyFileAtomically, ReplacesTheTargetByteForByte) {
  TempDir dir;
  std::string content(200000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  write_file(dir / "plan.xlsx", content);
  write_file(dir / "plan_out.xlsx", "old labels");
  EXPECT_EQ(copy_file_atomically(dir / "plan.xlsx", dir / "plan_out.xlsx"), "");
  EXPECT_EQ(read_file(dir / "plan_out.xlsx"), content);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2) << "no temporary file may stay behind";
}

TEST(CopyFileAtomically, MissingSourceLeavesTheTargetAlone) {
  TempDir dir;
  write_file(dir / "plan_out.xlsx", "earlier");
  const std::string reason = copy_file_atomically(dir / "plan.xlsx", dir / "plan_out.xlsx");
  EXPECT_EQ(reason, "cannot open " + (dir / "plan.xlsx").string() + ": No such file or directory");
  EXPECT_EQ(read_file(dir / "plan_out.xlsx"), "earlier");
}

}  // namespace
}  // namespace spotplan
