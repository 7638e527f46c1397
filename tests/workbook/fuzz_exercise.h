// What the fuzz target does with one input, shared with the regression test of the inputs
// that it found: an input that starts with "PK" (a zip file) or with the signature of a
// compound file is the file; any other is split at "\n====\n" into the XML parts of a
// package, so that mutations reach the XML readers past the zip checksums. The workbook is
// opened, read, written and saved, and what was saved must open again.
#pragma once

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "workbook/workbook.h"

namespace spotplan::fuzzing {

// The parts of a split input, in their order.
inline constexpr const char* fuzz_part_names[] = {"[Content_Types].xml",
                                                  "_rels/.rels",
                                                  "xl/workbook.xml",
                                                  "xl/_rels/workbook.xml.rels",
                                                  "xl/styles.xml",
                                                  "xl/sharedStrings.xml",
                                                  "xl/theme/theme1.xml",
                                                  "xl/worksheets/sheet1.xml",
                                                  "xl/worksheets/sheet2.xml",
                                                  "xl/calcChain.xml"};
inline constexpr std::string_view fuzz_part_separator = "\n====\n";

inline void write_fuzz_input(std::string_view input, const std::filesystem::path& path) {
  if (input.starts_with("PK") || input.starts_with("\xD0\xCF\x11\xE0")) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    return;
  }
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) std::abort();
  for (const char* name : fuzz_part_names) {
    const auto end = input.find(fuzz_part_separator);
    const auto part = input.substr(0, end);
    zip_source_t* source = zip_source_buffer(archive, part.data(), part.size(), 0);
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) zip_source_free(source);
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + fuzz_part_separator.size());
  }
  if (zip_close(archive) < 0) zip_discard(archive);
}

inline void read_everything(workbook::Workbook& book) {
  for (std::size_t i = 0; i < book.sheet_count(); ++i) {
    auto& sheet = book.sheet_at(i);
    const int last = std::min(sheet.last_row(), 200);
    for (int row = 1; row <= last + 1; ++row) {
      (void)sheet.row_hidden(row);
      for (int col = 1; col <= 40; ++col) {
        (void)sheet.cell(row, col);
        (void)sheet.fill_argb(row, col);
      }
    }
  }
  (void)book.active_sheet().name();
}

// Opens the file in both modes, reads, writes and saves; the failure that must not happen
// (a saved workbook that does not open again), or empty.
inline std::string exercise_workbook(const std::filesystem::path& path, const std::filesystem::path& saved) {
  using workbook::Mode;
  if (auto opened = workbook::open_workbook(path, Mode::cached_values)) read_everything(*opened.workbook);
  auto opened = workbook::open_workbook(path, Mode::keep_formulas);
  if (!opened) return {};
  auto& sheet = opened.workbook->active_sheet();
  for (int row = 1; row <= 3; ++row) {
    for (int col = 1; col <= 3; ++col) sheet.set_text(row, col, (row + col) % 2 ? "S1" : "");
  }
  if (!workbook::save_workbook(*opened.workbook, saved)) return {};
  auto reopened = workbook::open_workbook(saved, Mode::cached_values);
  if (!reopened) return "the saved workbook does not open: " + reopened.error;
  read_everything(*reopened.workbook);
  return {};
}

}  // namespace spotplan::fuzzing
