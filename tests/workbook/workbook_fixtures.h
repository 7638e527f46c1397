// Shared by the workbook tests: a private temporary folder per test, raw zip entries for
// the fidelity checks, and opening helpers that fail the test with the reader's message.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/raw_package.h"
#include "support/temp_dir.h"
#include "workbook/workbook.h"

namespace spotplan::testing {

// One zip entry as stored: its name, compression method, CRC and compressed bytes.
struct RawEntry {
  std::string name;
  int method = 0;
  std::uint32_t crc = 0;
  std::string compressed;
  friend bool operator==(const RawEntry&, const RawEntry&) = default;
};

inline std::vector<RawEntry> raw_entries(const std::filesystem::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) throw std::runtime_error("cannot open " + path.string());
  std::vector<RawEntry> entries;
  const auto count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    RawEntry entry{stat.name, stat.comp_method, stat.crc, std::string(stat.comp_size, '\0')};
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
    if (stat.comp_size > 0) zip_fread(file, entry.compressed.data(), stat.comp_size);
    zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  zip_discard(archive);
  return entries;
}

// The inflated content of one entry, or "(missing)".
inline std::string entry_text(const std::filesystem::path& path, const std::string& name) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) throw std::runtime_error("cannot open " + path.string());
  zip_stat_t stat;
  std::string text = "(missing)";
  if (zip_stat(archive, name.c_str(), 0, &stat) == 0) {
    text.assign(stat.size, '\0');
    zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
    zip_fread(file, text.data(), stat.size);
    zip_fclose(file);
  }
  zip_discard(archive);
  return text;
}

inline std::unique_ptr<workbook::Workbook> open_ok(const std::filesystem::path& path,
                                                   workbook::Mode mode = workbook::Mode::cached_values) {
  auto opened = workbook::open_workbook(path, mode);
  if (!opened) ADD_FAILURE() << opened.error;
  return std::move(opened.workbook);
}

// Writes a raw workbook into the folder and opens it.
inline std::unique_ptr<workbook::Workbook> open_raw(const TempDir& folder, const RawWorkbook& book,
                                                    workbook::Mode mode = workbook::Mode::cached_values,
                                                    const std::string& name = "raw.xlsx") {
  book.package().write(folder / name);
  return open_ok(folder / name, mode);
}

inline RawWorkbook one_sheet(const std::string& rows) {
  return RawWorkbook{{{"Sheet1", sheet_data(rows)}}, {}, {}, {}, {}};
}

}  // namespace spotplan::testing

namespace spotplan {

inline void PrintTo(const DateTime& value, std::ostream* out) {
  const auto day = std::chrono::floor<std::chrono::days>(value.at);
  const std::chrono::year_month_day ymd{day};
  *out << static_cast<int>(ymd.year()) << '-' << static_cast<unsigned>(ymd.month()) << '-'
       << static_cast<unsigned>(ymd.day()) << " +" << (value.at - day).count() << "us";
}
inline void PrintTo(const TimeOfDay& value, std::ostream* out) { *out << value.since_midnight.count() << "us"; }

namespace testing {

inline DateTime date_time(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  using namespace std::chrono;
  return DateTime{sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} + seconds{s} + microseconds{us}};
}
inline TimeOfDay time_of_day(int h, int mi, int s = 0, int us = 0) {
  using namespace std::chrono;
  return TimeOfDay{hours{h} + minutes{mi} + seconds{s} + microseconds{us}};
}

}  // namespace testing
}  // namespace spotplan
