// Peak memory and time of whole runs of the spotplan binary on examples/demo with a plan
// that holds a million rows beyond the 2,000 that the reader walks: on the Nova sheet,
// which two channels read and write, in one of two shapes (values only, and values with
// a count formula per row, which the save writes afresh without its cached result), and
// for comparison none. The peak is the child process's maximum resident set (wait4), so
// it is the binary's alone.
//
//   million_row_plan_bench [--spotplan=PATH]   another binary, such as the sanitizer build's
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string spotplan_binary = SPOTPLAN_BINARY;

enum class Shape { values, formulas };

std::string entry(zip_t* archive, const char* name) {
  zip_stat_t stat;
  if (zip_stat(archive, name, 0, &stat) != 0) throw std::runtime_error(std::string("no entry ") + name);
  std::string text(stat.size, '\0');
  zip_file_t* file = zip_fopen(archive, name, 0);
  if (file == nullptr || zip_fread(file, text.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
    throw std::runtime_error(std::string("cannot read ") + name);
  }
  zip_fclose(file);
  return text;
}

// Rows 2001 on of the Nova sheet: an archived channel's show rows, which col_tv passes
// over, with shared strings, numbers, a styled day cell and, in the formula shape, the
// count of the row's labels as the show rows have it.
std::string extra_rows(int count, Shape shape) {
  std::string rows;
  rows.reserve(static_cast<std::size_t>(count) * 220);
  for (int r = 2001; r < 2001 + count; ++r) {
    const auto n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(r % 7) + "</v></c><c r=\"B" + n +
            "\" t=\"s\"><v>" + std::to_string(r % 11) + "</v></c><c r=\"F" + n + "\"><v>2.2</v></c><c r=\"G" + n +
            "\"><v>1.5</v></c><c r=\"M" + n + "\" s=\"4\"/>";
    if (shape == Shape::formulas) rows += "<c r=\"AN" + n + "\"><f>COUNTA(J" + n + ":AM" + n + ")</f><v>0</v></c>";
    rows += "</row>";
  }
  return rows;
}

// A scratch copy of the demo whose plan has the extra rows.
fs::path campaign_folder(int extra, Shape shape) {
  std::string pattern = (fs::temp_directory_path() / "spotplan-million-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  const fs::path folder = pattern;
  const fs::path demo = fs::path(SPOTPLAN_SOURCE_DIR) / "examples" / "demo";
  for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
    fs::copy_file(demo / file, folder / file);
  }
  if (extra == 0) return folder;
  int code = 0;
  zip_t* archive = zip_open((folder / "plan.xlsx").c_str(), 0, &code);
  if (archive == nullptr) throw std::runtime_error("cannot open the demo plan");
  const char* sheet = "xl/worksheets/sheet2.xml";  // Nova
  std::string xml = entry(archive, sheet);
  xml.insert(xml.find("</sheetData>"), extra_rows(extra, shape));
  auto* kept = new std::string(std::move(xml));  // libzip reads it on close
  zip_source_t* source = zip_source_buffer(archive, kept->data(), kept->size(), 0);
  if (zip_file_add(archive, sheet, source, ZIP_FL_OVERWRITE) < 0 || zip_close(archive) < 0) {
    throw std::runtime_error("cannot write the plan");
  }
  delete kept;
  return folder;
}

struct RunFigures {
  double seconds = 0;
  long peak_kib = 0;
  int status = -1;
};

RunFigures run_spotplan(const fs::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(spotplan_binary.c_str(), spotplan_binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) throw std::runtime_error("cannot run spotplan");
  RunFigures figures;
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.peak_kib = usage.ru_maxrss;
  figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return figures;
}

void BM_RunWithExtraRows(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  const auto shape = static_cast<Shape>(state.range(1));
  const auto folder = campaign_folder(extra, shape);
  RunFigures figures;
  for (auto _ : state) {
    fs::remove(folder / "plan_out.xlsx");
    figures = run_spotplan(folder);
    state.SetIterationTime(figures.seconds);
    if (figures.status != 0) state.SkipWithError("spotplan did not exit with status 0");
  }
  state.counters["plan_MB"] = static_cast<double>(fs::file_size(folder / "plan.xlsx")) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(figures.peak_kib) * 1024 / 1e6;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
BENCHMARK(BM_RunWithExtraRows)
    ->ArgNames({"extra_rows", "formulas"})
    ->Args({0, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--spotplan=", 11) == 0) spotplan_binary = argv[i] + 11;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
