// What may stand under the log file's name before the run creates it: a symbolic link that
// leads out of the campaign folder, or a named pipe. The run must end at once with a message
// naming the log file, write nothing through the link and create nothing where it leads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fmt/chrono.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <regex>

#include "e2e_campaign.h"
#include "spawned_run.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

// The run's log file is named after the second it starts in: the names of the seconds from
// one before now to a few minutes on cover a start on a slow, loaded machine.
std::vector<std::string> log_names_of_the_next_minutes() {
  std::vector<std::string> names;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 1; t <= now + 180; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    names.push_back(fmt::format("log_{:%Y_%m_%d_%H_%M_%S}.txt", local));
  }
  return names;
}

struct PlantedCase {
  const char* name;
  // Puts what stands under one log name; `outside` is a folder outside the campaign's.
  std::function<void(const fs::path& log, const fs::path& outside)> plant;
  const char* reason;
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class PlantedLogTest : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedLogTest, EndsTheRunNamingTheLogFile) {
  TempDir dir;
  TempDir outside;
  write_campaign(standard_campaign(), dir.path());
  write_file(outside / "notes.txt", "the planner's notes\n");
  for (const std::string& name : log_names_of_the_next_minutes()) GetParam().plant(dir / name, outside.path());

  SpawnedRun run(dir.path());
  const RunEnd end = run.wait();
  ASSERT_FALSE(end.timed_out) << "the run blocked";
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_TRUE(std::regex_match(end.err, std::regex(std::string(R"(Error: cannot write the log file )"
                                                               R"(log_\d{4}(_\d\d){5}\.txt: )") +
                                                   GetParam().reason + "\n")))
      << end.err;
  EXPECT_EQ(end.out, "");
  EXPECT_FALSE(fs::exists(dir / "plan_out.xlsx"));
  // Nothing was written or created outside the campaign folder.
  EXPECT_EQ(read_file(outside / "notes.txt"), "the planner's notes\n");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(outside.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedLogTest,
                         ::testing::Values(PlantedCase{"LinkToAFileOutside",
                                                       [](const fs::path& log, const fs::path& outside) {
                                                         fs::create_symlink(outside / "notes.txt", log);
                                                       },
                                                       "it is a symbolic link"},
                                           PlantedCase{"LinkToAFileNotYetThere",
                                                       [](const fs::path& log, const fs::path& outside) {
                                                         fs::create_symlink(outside / log.filename(), log);
                                                       },
                                                       "it is a symbolic link"},
                                           PlantedCase{"NamedPipe",
                                                       [](const fs::path& log, const fs::path&) {
                                                         ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
                                                       },
                                                       "not a regular file"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spotplan::testing
