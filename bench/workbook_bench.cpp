// The workbook layer on a plan of 2,000 rows by 200 columns with styles and fills: opening
// and indexing, reading every cell, header searches over rows 1-1999 and columns 1-199,
// and writing 10,000 cells followed by a save. Peak memory counts from the start of the
// process: run one benchmark at a time (--benchmark_filter) for the figure of each.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "workbook/workbook.h"

namespace {

using spotplan::workbook::Mode;

constexpr int rows = 2000;
constexpr int cols = 200;
constexpr int first_day_col = 6;

struct Plan {
  std::filesystem::path folder;
  std::filesystem::path path;
  double unpacked_bytes = 0;
};

double unpacked_size(const std::filesystem::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  double total = 0;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    total += static_cast<double>(stat.size);
  }
  zip_discard(archive);
  return total;
}

// Show name, air time, weekdays, prime-time class and a coefficient, then 195 day cells
// that all carry a style with a fill; some hold a spot label.
void write_plan(const std::filesystem::path& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Plan");
  workbook_add_worksheet(book, "Notes");
  lxw_format* header = workbook_add_format(book);
  format_set_bold(header);
  format_set_bg_color(header, 0xD9D9D9);
  lxw_format* time = workbook_add_format(book);
  format_set_num_format(time, "hh:mm");
  lxw_format* day[3];
  const lxw_color_t fills[3] = {0xFFFFFF, 0xDDEBF7, 0xFF0000};
  for (int i = 0; i < 3; ++i) {
    day[i] = workbook_add_format(book);
    format_set_bg_color(day[i], fills[i]);
    format_set_border(day[i], LXW_BORDER_THIN);
  }
  const char* headers[first_day_col - 1] = {"Show", "Time", "Weekdays", "PT", "Coef"};
  for (int c = 0; c < first_day_col - 1; ++c) worksheet_write_string(sheet, 0, c, headers[c], header);
  for (int c = first_day_col - 1; c < cols; ++c) {
    worksheet_write_number(sheet, 0, static_cast<lxw_col_t>(c), c - first_day_col + 2, header);
  }
  for (int r = 1; r < rows; ++r) {
    const auto row = static_cast<lxw_row_t>(r);
    worksheet_write_string(sheet, row, 0, ("Show " + std::to_string(r)).c_str(), nullptr);
    worksheet_write_number(sheet, row, 1, (r % 24) / 24.0, time);
    worksheet_write_string(sheet, row, 2, "1-5", nullptr);
    worksheet_write_string(sheet, row, 3, r % 3 ? "NPT" : "PT", nullptr);
    worksheet_write_number(sheet, row, 4, 1.0 + r % 7 / 10.0, nullptr);
    for (int c = first_day_col - 1; c < cols; ++c) {
      lxw_format* format = day[(r + c) % 17 == 0 ? 2 : (c % 7 >= 5 ? 1 : 0)];
      if ((r * 31 + c) % 53 == 0) {
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), "S1", format);
      } else {
        worksheet_write_blank(sheet, row, static_cast<lxw_col_t>(c), format);
      }
    }
  }
  worksheet_write_formula(sheet, rows, 4, "=SUM(E2:E2000)", nullptr);
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write the plan");
}

// The plan is written by a child process, so that the peak memory of this process is the
// workbook layer's alone.
const Plan& plan() {
  static const Plan generated = [] {
    Plan p;
    std::string pattern = (std::filesystem::temp_directory_path() / "workbook-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    p.folder = pattern;
    p.path = p.folder / "plan.xlsx";
    const pid_t child = fork();
    if (child == 0) {
      write_plan(p.path);
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw std::runtime_error("cannot write the plan");
    }
    p.unpacked_bytes = unpacked_size(p.path);
    return p;
  }();
  return generated;
}

// Peak resident memory of the process so far, in multiples of the plan's unpacked size.
double peak_memory_ratio() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024 / plan().unpacked_bytes;
}

void BM_OpenAndIndex(benchmark::State& state) {
  for (auto _ : state) {
    auto opened = spotplan::workbook::open_workbook(plan().path, Mode::cached_values);
    if (!opened) state.SkipWithError(opened.error.c_str());
    benchmark::DoNotOptimize(opened.workbook);
  }
  state.counters["unpacked_MB"] = plan().unpacked_bytes / 1e6;
  state.counters["peak_x_unpacked"] = peak_memory_ratio();
}
BENCHMARK(BM_OpenAndIndex)->Unit(benchmark::kMillisecond);

void BM_ReadEveryCell(benchmark::State& state) {
  auto opened = spotplan::workbook::open_workbook(plan().path, Mode::cached_values);
  auto& sheet = opened.workbook->sheet_at(0);
  for (auto _ : state) {
    std::size_t filled = 0;
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) filled += spotplan::is_empty(sheet.cell(r, c)) ? 0 : 1;
    }
    benchmark::DoNotOptimize(filled);
  }
  state.counters["cells"] = rows * cols;
  state.counters["peak_x_unpacked"] = peak_memory_ratio();
}
BENCHMARK(BM_ReadEveryCell)->Unit(benchmark::kMillisecond);

// One header search as the plan reader makes it; the header stands nowhere, so the whole
// area is searched: the slowest case.
void BM_HeaderSearch(benchmark::State& state) {
  auto opened = spotplan::workbook::open_workbook(plan().path, Mode::cached_values);
  auto& sheet = opened.workbook->sheet_at(0);
  const char* headers[4] = {"Show name", "Start time", "Days of week", "Target coef"};
  int searches = 0;
  for (auto _ : state) {
    const std::string_view header = headers[searches++ % 4];
    int found = 0;
    for (int r = 1; r <= 1999 && found == 0; ++r) {
      for (int c = 1; c <= 199; ++c) {
        if (spotplan::is_text_equal(sheet.cell(r, c), header)) {
          found = c;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["peak_x_unpacked"] = peak_memory_ratio();
}
BENCHMARK(BM_HeaderSearch)->Unit(benchmark::kMillisecond);

void BM_WriteAndSave(benchmark::State& state) {
  const auto out = plan().folder / "plan_out.xlsx";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(plan().path, out, std::filesystem::copy_options::overwrite_existing);
    auto opened = spotplan::workbook::open_workbook(out, Mode::keep_formulas);
    auto& sheet = opened.workbook->sheet_at(0);
    state.ResumeTiming();
    int written = 0;
    for (int r = 2; written < 10'000; ++r) {
      for (int c = first_day_col; c <= cols && written < 10'000; ++c, ++written) {
        sheet.set_text(r, c, written % 3 == 0 ? "S2" : "");
      }
    }
    const auto saved = spotplan::workbook::save_workbook(*opened.workbook, out);
    if (!saved) state.SkipWithError(saved.error.c_str());
    state.PauseTiming();
    opened.workbook.reset();
    state.ResumeTiming();
  }
  state.counters["peak_x_unpacked"] = peak_memory_ratio();
}
BENCHMARK(BM_WriteAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  plan();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(plan().folder, ignored);
  return 0;
}
