// Reading config.json at and beyond its limits: the slowest text the limits let through (1 MiB
// of objects of 1000 members each, whose insertion into the ordered objects grows with the
// square of their members), a quarter of a million members (refused by the size limit) and
// nesting 100,000 deep (refused before parsing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "inputs/config.h"
#include "inputs/json_limits.h"
#include "runlog/log.h"
#include "support/temp_dir.h"

namespace spotplan {
namespace {

std::string widest_within_limits() {
  std::string text = "{";
  for (int object = 0;; ++object) {
    std::string members = (object == 0 ? "\"o" : ",\"o") + std::to_string(object) + "\":{";
    for (int i = 0; i < static_cast<int>(max_json_object_members); ++i) {
      members += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
    }
    members += "}";
    if (text.size() + members.size() + 1 > max_config_bytes) break;
    text += members;
  }
  return text + "}";
}

std::string quarter_million_members() {
  std::string text = "{\"tv_groups\": {";
  for (int i = 0; i < 250000; ++i) text += (i == 0 ? "\"group" : ", \"group") + std::to_string(i) + "\": []";
  return text + "}}";
}

std::string nested_deep() { return "{\"brief\": " + std::string(100000, '[') + std::string(100000, ']') + "}"; }

void read(benchmark::State& state, const std::string& text) {
  const testing::TempDir dir;
  const auto path = (dir / "config.json").string();
  std::ofstream(path, std::ios::binary) << text;
  set_log_file_name((dir / "log.txt").string());
  // Refusals write their message on the error stream once per iteration.
  const int null = ::open("/dev/null", O_WRONLY);
  const int saved = ::dup(2);
  ::dup2(null, 2);
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(read_config(path));
    } catch (const RunAborted&) {
    }
  }
  ::dup2(saved, 2);
  ::close(saved);
  ::close(null);
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_WidestConfigWithinTheLimits(benchmark::State& state) { read(state, widest_within_limits()); }
BENCHMARK(BM_WidestConfigWithinTheLimits)->Unit(benchmark::kMillisecond);

void BM_QuarterMillionMembers(benchmark::State& state) { read(state, quarter_million_members()); }
BENCHMARK(BM_QuarterMillionMembers)->Unit(benchmark::kMillisecond);

void BM_NestedHundredThousandDeep(benchmark::State& state) { read(state, nested_deep()); }
BENCHMARK(BM_NestedHundredThousandDeep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace spotplan

BENCHMARK_MAIN();
