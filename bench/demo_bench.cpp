// Everything of a run on examples/demo except CBC's own search: reading the four inputs,
// building each channel's model, writing labels into the output copy and saving it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "inputs/brief_reader.h"
#include "inputs/buying_conditions_reader.h"
#include "inputs/config.h"
#include "inputs/plan_reader.h"
#include "inputs/plan_writer.h"
#include "placement/channel_model.h"
#include "run/brief_checks.h"
#include "runlog/log.h"
#include "workbook/workbook.h"

#ifndef SPOTPLAN_SOURCE_DIR
#define SPOTPLAN_SOURCE_DIR "."
#endif

namespace spotplan {
namespace {

namespace fs = std::filesystem;

// A scratch copy of the demo folder, with the run log pointed into it.
class DemoFolder {
 public:
  DemoFolder() {
    std::string pattern = (fs::temp_directory_path() / "spotplan-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    const fs::path demo = fs::path(SPOTPLAN_SOURCE_DIR) / "examples" / "demo";
    for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
      fs::copy_file(demo / file, dir_ / file);
    }
    set_log_file_name((dir_ / "log.txt").string());
  }
  ~DemoFolder() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path operator/(const char* name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

std::unique_ptr<workbook::Workbook> open(const fs::path& path, workbook::Mode mode) {
  auto opened = workbook::open_workbook(path, mode);
  if (!opened) throw std::runtime_error(opened.error);
  return std::move(opened.workbook);
}

struct ReadCampaign {
  Json conf;
  BriefInfo brief;
  InsertionMap<std::string, std::vector<ShowInfo>> shows;
  InsertionMap<std::string, std::vector<int>> hidden_rows;
};

ReadCampaign read_campaign(const DemoFolder& folder) {
  ReadCampaign read;
  read.conf = read_config((folder / "config.json").string());
  {
    auto wb = open(folder / "brief.xlsx", workbook::Mode::cached_values);
    read.brief = extract_brief(wb->active_sheet(), read.conf["brief"]);
    check_brief(read.brief, brief_places(wb->active_sheet(), read.conf["brief"]));
  }
  const auto month =
      static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day(*read.brief.start_date).month()));
  {
    auto wb = open(folder / "buying_conditions.xlsx", workbook::Mode::cached_values);
    const BuyingConditions conditions = extract_buying_conditions(wb->active_sheet(), read.conf, month);
    assign_buying_conditions(read.brief, read.conf["tv_groups"], conditions);
  }
  auto plan = open(folder / "plan.xlsx", workbook::Mode::cached_values);
  for (const auto& [tv_name, tv] : read.brief.tvs_info) {
    if (const auto found = get_conf_sheet(tv_name, read.conf, *plan)) {
      ChannelRows rows = read_channel_rows(*found->sheet, tv_name, *found->layout, read.brief);
      read.shows[tv_name] = std::move(rows.shows);
      read.hidden_rows[tv_name] = std::move(rows.hidden_rows);
    }
  }
  return read;
}

// A dense plan: about one airing in three show days, cycling through the spots.
LabelMatrix sample_labels(const std::vector<ShowInfo>& shows, const BriefInfo& brief) {
  LabelMatrix labels;
  for (std::size_t i = 0; i < shows.size(); ++i) {
    auto& row = labels.emplace_back(shows[i].allowed_dates.size());
    for (std::size_t j = 0; j < row.size(); ++j) {
      if ((i + j) % 3 == 0) row[j] = brief.spots_info[(i + j) % brief.spots_info.size()].lab;
    }
  }
  return labels;
}

void write_and_save(const DemoFolder& folder, const ReadCampaign& read) {
  auto out = open(folder / "plan.xlsx", workbook::Mode::keep_formulas);
  for (const auto& [tv_name, shows] : read.shows) {
    if (const auto found = get_conf_sheet(tv_name, read.conf, *out)) {
      populate_plan(*found->sheet, tv_name, *found->layout, shows, read.hidden_rows.at(tv_name),
                    sample_labels(shows, read.brief));
    }
  }
  if (const auto saved = workbook::save_workbook(*out, folder / "plan_out.xlsx"); !saved) {
    throw std::runtime_error(saved.error);
  }
}

void BM_DemoReading(benchmark::State& state) {
  DemoFolder folder;
  std::size_t shows = 0;
  for (auto _ : state) {
    const ReadCampaign read = read_campaign(folder);
    shows = 0;
    for (const auto& [tv_name, list] : read.shows) shows += list.size();
  }
  state.counters["shows"] = static_cast<double>(shows);
}
BENCHMARK(BM_DemoReading)->Unit(benchmark::kMillisecond);

void BM_DemoModelBuilding(benchmark::State& state) {
  DemoFolder folder;
  const ReadCampaign read = read_campaign(folder);
  std::size_t variables = 0;
  for (auto _ : state) {
    variables = 0;
    for (const auto& [tv_name, shows] : read.shows) {
      const ChannelModel built = build_channel_model(tv_name, read.brief, shows);
      variables += built.model.variables.size();
    }
  }
  state.counters["variables"] = static_cast<double>(variables);
}
BENCHMARK(BM_DemoModelBuilding)->Unit(benchmark::kMillisecond);

void BM_DemoWritingAndSaving(benchmark::State& state) {
  DemoFolder folder;
  const ReadCampaign read = read_campaign(folder);
  for (auto _ : state) write_and_save(folder, read);
}
BENCHMARK(BM_DemoWritingAndSaving)->Unit(benchmark::kMillisecond);

// The whole run but the solver's search.
void BM_DemoRunWithoutSolving(benchmark::State& state) {
  DemoFolder folder;
  for (auto _ : state) {
    const ReadCampaign read = read_campaign(folder);
    for (const auto& [tv_name, shows] : read.shows) {
      benchmark::DoNotOptimize(build_channel_model(tv_name, read.brief, shows));
    }
    write_and_save(folder, read);
  }
}
BENCHMARK(BM_DemoRunWithoutSolving)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace spotplan

BENCHMARK_MAIN();
