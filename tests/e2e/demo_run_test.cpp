// The example folder through the binary. Planned without arguments it gives what it gave
// before the program had a command line: the same standard output, error stream and
// plan_out.xlsx, byte for byte, apart from the times of day that the zip entries of the
// rewritten parts carry. The files in fixtures/demo_run were recorded from that build; they
// change only with an intended change of the demo's plan (record them again with
// `spotplan > stdout.txt 2> stderr.txt` in a copy of examples/demo).
#include <gtest/gtest.h>

#include <cstdint>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = SPOTPLAN_SOURCE_DIR;

void copy_demo(const fs::path& dir) {
  for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
    fs::copy_file(source_dir / "examples" / "demo" / file, dir / file);
  }
}

std::uint32_t little_endian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// The package with the modification time and date of every entry zeroed, in its central
// directory and in its local headers; everything else stays as it is.
std::string without_entry_times(std::string zip) {
  const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos) return zip;
  const std::uint32_t entries = little_endian(zip, end + 10, 2);
  std::size_t central = little_endian(zip, end + 16, 4);
  for (std::uint32_t i = 0; i < entries && zip.compare(central, 4, "PK\x01\x02", 4) == 0; ++i) {
    zip.replace(central + 12, 4, 4, '\0');
    const std::size_t local = little_endian(zip, central + 42, 4);
    if (zip.compare(local, 4, "PK\x03\x04", 4) == 0) zip.replace(local + 10, 4, 4, '\0');
    central += 46 + little_endian(zip, central + 28, 2) + little_endian(zip, central + 30, 2) +
               little_endian(zip, central + 32, 2);
  }
  return zip;
}

TEST(DemoRun, WithoutArgumentsGivesTodaysOutputByteForByte) {
  TempDir dir;
  copy_demo(dir.path());
  const RunResult run = run_spotplan(dir.path());
  EXPECT_EQ(run.exit_status, 0);
  const fs::path recorded = source_dir / "tests" / "e2e" / "fixtures" / "demo_run";
  EXPECT_EQ(run.out, read_file(recorded / "stdout.txt"));
  EXPECT_EQ(run.err, read_file(recorded / "stderr.txt"));
  const std::string plan_out = read_file(dir / "plan_out.xlsx");
  const std::string expected = read_file(recorded / "plan_out.xlsx");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(plan_out.size(), expected.size());
  EXPECT_TRUE(without_entry_times(plan_out) == without_entry_times(expected)) << "plan_out.xlsx differs";
  EXPECT_NE(without_entry_times(read_file(dir / "plan.xlsx")), without_entry_times(plan_out)) << "labels written";
}

TEST(DemoRun, CheckFindsNothingAndWritesOnlyTheLog) {
  TempDir dir;
  copy_demo(dir.path());
  const RunResult run = run_spotplan_in(dir.path(), {"--check"});
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> report = {
      "novaone        \t30 shows on sheet \"Nova\"",
      "novatwo        \t26 shows on sheet \"Nova\"",
      "citylinktv     \t32 shows on sheet \"Citylink\"",
      "Check done: 3 channels ready to plan, nothing to correct.",
  };
  EXPECT_EQ(run.out_lines(), report);
  // The log holds what a run logs before its solving, and the report; nothing is solved.
  const auto log = run.log_lines();
  ASSERT_GE(log.size(), report.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(report.size()), log.end()), report);
  EXPECT_NE(run.log.find("tvs_info:"), std::string::npos);
  EXPECT_EQ(run.log.find("Solving TV"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "plan_out.xlsx"));
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files.size(), 4u + 2u + 1u) << "the inputs, stdout.txt and stderr.txt, and the log";
}

}  // namespace
}  // namespace spotplan::testing
