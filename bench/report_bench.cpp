// The end of a run on large campaigns: the figures of every written plan, the report
// workbook with its charts, and the results table. Channels of 400 shows, 8 spots and 31
// days, each with a dense plan (an airing in every third show day), 1 to 40 of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "common/channel_generator.h"
#include "report/report_workbook.h"
#include "report/results_table.h"
#include "report/run_report.h"
#include "runlog/log.h"

namespace spotplan {
namespace {

namespace fs = std::filesystem;

struct Campaign {
  BriefInfo brief;
  InsertionMap<std::string, std::vector<ShowInfo>> shows;
  std::vector<ChannelOutcome> outcomes;
};

// One generated channel's brief and shows, repeated under `channels` keys.
Campaign large_campaign(int channels) {
  bench::ChannelShape shape;
  shape.name = "report";
  shape.show_cnt = 400;
  shape.spot_cnt = 8;
  const bench::GeneratedChannel drawn = bench::generate_channel(shape, 1);
  Campaign c{.brief = drawn.brief, .shows = {}, .outcomes = {}};
  const TVInfo tv_info = c.brief.tvs_info.at(drawn.tv);
  c.brief.tvs_info.clear();
  for (int n = 1; n <= channels; ++n) {
    const std::string tv = "channel" + std::to_string(n);
    c.brief.tvs_info[tv] = tv_info;
    c.shows[tv] = drawn.shows;
    LabelMatrix labels;
    for (std::size_t i = 0; i < drawn.shows.size(); ++i) {
      auto& row = labels.emplace_back(drawn.shows[i].allowed_dates.size());
      for (std::size_t j = 0; j < row.size(); ++j) {
        if ((i + j) % 3 == 0) row[j] = c.brief.spots_info[(i + j) % c.brief.spots_info.size()].lab;
      }
    }
    c.outcomes.push_back({tv, lp::Status::optimal, std::move(labels), {}, {}});
  }
  return c;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "spotplan-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    set_log_file_name((dir_ / "log.txt").string());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path operator/(const char* name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

void BM_Figures(benchmark::State& state) {
  const Campaign c = large_campaign(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(run_figures(c.brief, c.shows, c.outcomes));
}
BENCHMARK(BM_Figures)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_ReportWorkbook(benchmark::State& state) {
  const Campaign c = large_campaign(static_cast<int>(state.range(0)));
  const std::vector<PlanFigures> figures = run_figures(c.brief, c.shows, c.outcomes);
  ScratchFolder folder;
  for (auto _ : state) write_report_workbook(folder / "plan_report.xlsx", c.brief, figures);
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "plan_report.xlsx"));
}
BENCHMARK(BM_ReportWorkbook)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// What a run adds at its end: figures, the report written atomically, the table logged.
void BM_WholeRunReport(benchmark::State& state) {
  const Campaign c = large_campaign(static_cast<int>(state.range(0)));
  ScratchFolder folder;
  for (auto _ : state) {
    finish_run_report(c.brief, run_figures(c.brief, c.shows, c.outcomes),
                      {folder / "plan_out.xlsx", folder / "plan_report.xlsx", log_file_name()});
  }
}
BENCHMARK(BM_WholeRunReport)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace spotplan

BENCHMARK_MAIN();
