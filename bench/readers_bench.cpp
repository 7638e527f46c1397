// Reading a brief of 40 channels and 9 ISO weeks and the buying conditions of 12 TV groups:
// from in-memory sheets (the readers alone) and from real workbooks (opening included).
#include <benchmark/benchmark.h>

#include "inputs/brief_reader.h"
#include "inputs/buying_conditions_reader.h"
#include "runlog/log.h"
#include "support/temp_dir.h"
#include "support/xlsx_fixtures.h"
#include "workbook/workbook.h"

namespace spotplan {
namespace {

using testing::SheetCells;

const testing::BriefShape shape{4, 40, 9};

std::vector<testing::GroupColumn> groups() {
  std::vector<testing::GroupColumn> result;
  for (int i = 1; i <= 12; ++i) result.push_back({"Group " + std::to_string(i), 100.0 + i, 150.0 + i});
  return result;
}

Json config() {
  Json tv_groups = Json::object();
  for (int i = 1; i <= 12; ++i) {
    Json channels = Json::array();
    for (int c = i; c <= shape.channels; c += 12) channels.push_back("channel" + std::to_string(c));
    tv_groups["group" + std::to_string(i)] = channels;
  }
  return testing::config_with_groups(tv_groups);
}

// Files of the benchmark run, written once.
struct Files {
  testing::TempDir dir;
  std::filesystem::path brief = dir / "brief.xlsx";
  std::filesystem::path buying = dir / "buying_conditions.xlsx";
  Files() {
    set_log_file_name((dir / "log.txt").string());
    testing::write_xlsx(brief, {{"Brief", testing::brief_cells(shape)}});
    testing::write_xlsx(buying, {{"Buying conditions", testing::buying_cells(groups())}});
  }
};

const Files& files() {
  static const Files f;
  return f;
}

void BM_BriefFromMemory(benchmark::State& state) {
  files();
  const auto ws = testing::brief_cells(shape).to_memory("brief.xlsx");
  const Json layout = testing::brief_layout();
  for (auto _ : state) benchmark::DoNotOptimize(extract_brief(ws, layout));
}
BENCHMARK(BM_BriefFromMemory)->Unit(benchmark::kMillisecond);

void BM_BuyingConditionsFromMemory(benchmark::State& state) {
  files();
  const auto ws = testing::buying_cells(groups()).to_memory("buying_conditions.xlsx");
  const Json conf = config();
  for (auto _ : state) benchmark::DoNotOptimize(extract_buying_conditions(ws, conf, 5));
}
BENCHMARK(BM_BuyingConditionsFromMemory)->Unit(benchmark::kMillisecond);

// Both workbooks opened in cached-values mode, read and closed, as a run does.
void BM_BriefAndBuyingConditionsFromWorkbooks(benchmark::State& state) {
  const Files& f = files();
  const Json conf = config();
  for (auto _ : state) {
    auto brief_wb = workbook::open_workbook(f.brief, workbook::Mode::cached_values);
    if (!brief_wb) {
      state.SkipWithError(brief_wb.error.c_str());
      break;
    }
    const BriefInfo brief = extract_brief(brief_wb.workbook->active_sheet(), conf["brief"]);
    brief_wb.workbook.reset();
    auto buying_wb = workbook::open_workbook(f.buying, workbook::Mode::cached_values);
    if (!buying_wb) {
      state.SkipWithError(buying_wb.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(extract_buying_conditions(buying_wb.workbook->active_sheet(), conf, 5));
    benchmark::DoNotOptimize(brief);
  }
}
BENCHMARK(BM_BriefAndBuyingConditionsFromWorkbooks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace spotplan

BENCHMARK_MAIN();
