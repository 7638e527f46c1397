// What the fuzz target does with one input, shared with the regression test of the inputs
// that it found: an input that starts with "PK" (a zip file) or with the signature of a
// compound file is the file; any other is split at "\n====\n" into the XML parts of a
// package, so that mutations reach the XML readers past the zip checksums. The workbook is
// opened, read, written and saved; what was saved must open again and read back every text
// that was written.
#pragma once

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/workbook.h"
#include "workbook/xlsx_workbook.h"

namespace spotplan::fuzzing {

// The parts of a split input, in their order (a third sheet last, so that inputs of two
// sheets read as they always did).
inline constexpr const char* fuzz_part_names[] = {"[Content_Types].xml",
                                                  "_rels/.rels",
                                                  "xl/workbook.xml",
                                                  "xl/_rels/workbook.xml.rels",
                                                  "xl/styles.xml",
                                                  "xl/sharedStrings.xml",
                                                  "xl/theme/theme1.xml",
                                                  "xl/worksheets/sheet1.xml",
                                                  "xl/worksheets/sheet2.xml",
                                                  "xl/calcChain.xml",
                                                  "xl/worksheets/sheet3.xml"};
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

// Texts of every character class that a label from config.json can hold: non-ASCII,
// control characters, characters that XML 1.0 cannot carry, markup, _xHHHH_ look-alikes,
// blanks at the ends, and one made of the input's own bytes.
inline std::vector<std::string> texts_to_write(std::string_view input) {
  std::vector<std::string> texts = {"S1",
                                    "",
                                    " lead and trail ",
                                    "tab\tline\ncr\rcrlf\r\n",
                                    std::string("nul\0bell\x07"
                                                "esc\x1b del\x7f",
                                                18),
                                    "_x0041_ _x005F_x0041_ _X0041_ _x004_ _xD800_ _x",
                                    "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x89 \xC2\x85",
                                    "\xEF\xBF\xBE\xEF\xBF\xBF \xEF\xBB\xBF",
                                    "<&>\"' ]]> &amp; <!-- -->",
                                    std::string(3000, 'x')};
  // Each byte of a slice of the input as a character: ASCII as it is, others as U+0080 on.
  std::string own;
  const std::size_t start = input.size() > 48 ? input.size() / 3 : 0;
  for (const unsigned char byte : input.substr(start, 48)) {
    if (byte < 0x80) {
      own += static_cast<char>(byte);
    } else {
      own += static_cast<char>(0xC0 | (byte >> 6));
      own += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  texts.push_back(std::move(own));
  return texts;
}

struct Written {
  std::size_t sheet;
  int row;
  int col;
  std::string text;
};

// Writes the texts into the active sheet and the one after it: A1:C3 and cells far off,
// to the last row and column of the grid; then over the first two formula cells of each
// of the two, the second made empty. The last text of each cell is what must read back. Sheets
// without cells take none.
inline std::vector<Written> write_texts(workbook::Workbook& book, std::string_view input) {
  const auto texts = texts_to_write(input);
  std::size_t active = 0;
  while (active < book.sheet_count() && &book.sheet_at(active) != &book.active_sheet()) ++active;
  std::vector<Written> written;
  const auto write = [&](std::size_t index, int row, int col, const std::string& text) {
    book.sheet_at(index).set_text(row, col, text);
    std::erase_if(written, [&](const Written& w) { return w.sheet == index && w.row == row && w.col == col; });
    written.push_back({index, row, col, text});
  };
  std::size_t n = 0;
  for (int row = 1; row <= 3; ++row) {
    for (int col = 1; col <= 3; ++col) write(active, row, col, texts[n++ % texts.size()]);
  }
  const std::pair<int, int> far[] = {{2000, 200}, {4, 27}, {1048576, 16384}, {1, 16384}, {1048576, 1}, {2, 2}};
  const std::size_t other = (active + 1) % book.sheet_count();
  for (const auto& [row, col] : far) {
    write(active, row, col, texts[n++ % texts.size()]);
    write(other, row, col, texts[n++ % texts.size()]);
  }
  // The first formula cell of a shared formula's range is its master: overwritten, the other
  // cells of the group get formulas of their own, moved to where they stand. A third sheet
  // stays unwritten, so that its formulas that read these two lose their stored results.
  for (const std::size_t index : {active, other}) {
    workbook::Sheet& sheet = book.sheet_at(index);
    const int last = std::min(sheet.last_row(), 200);
    int formulas = 0;
    for (int row = 1; row <= last && formulas < 2; ++row) {
      for (int col = 1; col <= 40 && formulas < 2; ++col) {
        if (sheet.has_formula(row, col)) write(index, row, col, formulas++ == 0 ? texts[n++ % texts.size()] : "");
      }
    }
  }
  return written;
}

// Opens the file in both modes, reads, writes and saves; the failure that must not happen
// (a saved workbook that does not open again, or a written text that reads back otherwise),
// or empty.
inline std::string exercise_workbook(const std::filesystem::path& path, const std::filesystem::path& saved,
                                     std::string_view input = {}) {
  using workbook::Mode;
  if (auto opened = workbook::open_workbook(path, Mode::cached_values)) read_everything(*opened.workbook);
  auto opened = workbook::open_workbook(path, Mode::keep_formulas);
  if (!opened) return {};
  auto& book = *opened.workbook;
  const auto written = write_texts(book, input);
  std::vector<bool> has_cells;
  for (std::size_t i = 0; i < book.sheet_count(); ++i) {
    has_cells.push_back(dynamic_cast<workbook::XlsxSheet&>(book.sheet_at(i)).has_cells());
  }
  if (!workbook::save_workbook(book, saved)) return {};
  auto reopened = workbook::open_workbook(saved, Mode::cached_values);
  if (!reopened) return "the saved workbook does not open: " + reopened.error;
  read_everything(*reopened.workbook);
  if (reopened.workbook->sheet_count() != book.sheet_count()) return "the saved workbook has other sheets";
  for (const auto& w : written) {
    if (!has_cells[w.sheet]) continue;
    const Value value = reopened.workbook->sheet_at(w.sheet).cell(w.row, w.col);
    const Value expected = w.text.empty() ? Value{} : Value{w.text};
    if (value != expected) {
      return "sheet " + std::to_string(w.sheet + 1) + " row " + std::to_string(w.row) + " column " +
             std::to_string(w.col) + " reads back otherwise than the text written (" + std::to_string(w.text.size()) +
             " bytes)";
    }
  }
  return {};
}

}  // namespace spotplan::fuzzing
