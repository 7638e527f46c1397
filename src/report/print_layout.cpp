#include "report/print_layout.h"

#include <algorithm>
#include <cmath>

#include "inputs/text.h"

namespace spotplan::print_layout {
namespace {

constexpr const char* no_break_space = "\u00A0";

// A4 across, 297 mm, less the two side margins of 0.7 inch, in pixels at 96 per inch, as
// much of the sheet as the scale puts on it, less a tenth for what fonts and
// applications measure differently.
constexpr double page_pixels = ((297.0 / 25.4) - 2 * 0.7) * 96.0 * 100.0 / scale_percent * 0.9;

// A spreadsheet column of width w shows w digits of 7 pixels and a margin of 5.
double column_pixels(double width) { return std::floor(width * 7.0 + 5.0); }

// Bold capitals and digits run wider than the digits that measure a column: a header's
// longest word is given that much room. Lines are filled at the width of an average bold
// letter, a little narrower than a digit, and a space of half a digit.
constexpr double bold_factor = 1.1;
constexpr double average_letter = 0.95;
constexpr double space_width = 0.5;
constexpr double header_padding = 1.5;  // beside the longest word
constexpr double line_margin = 0.5;     // what the cell keeps free of a line

// The parts of a header between which a line may break.
std::vector<std::string> header_units(const std::string& header) {
  std::vector<std::string> words;
  std::size_t begin = 0;
  while (begin <= header.size()) {
    const std::size_t end = std::min(header.find(' ', begin), header.size());
    if (end > begin) words.push_back(header.substr(begin, end - begin));
    begin = end + 1;
  }
  std::vector<std::string> units;
  bool in_parenthesis = false;
  for (const std::string& word : words) {
    const bool unit_sign = word == "%" || word == "%)";
    if (!units.empty() && (in_parenthesis || unit_sign)) {
      units.back() += no_break_space + word;
    } else {
      units.push_back(word);
    }
    if (word.front() == '(') in_parenthesis = true;
    if (word.back() == ')') in_parenthesis = false;
  }
  return units;
}

double text_width(const std::string& text, double factor) {
  return static_cast<double>(character_count(text)) * factor;
}

}  // namespace

std::string header_text(const std::string& header) {
  std::string text;
  for (const std::string& unit : header_units(header)) text += (text.empty() ? "" : " ") + unit;
  return text;
}

double header_width(const std::string& header, double least) {
  double widest = 0.0;
  for (const std::string& unit : header_units(header)) widest = std::max(widest, text_width(unit, bold_factor));
  return std::max(least, std::ceil(widest + header_padding));
}

int header_lines(const std::string& header, double width) {
  int lines = 0;
  double line = 0.0;
  const double room = width - line_margin;
  for (const std::string& unit : header_units(header)) {
    const double needed = text_width(unit, average_letter);
    if (lines == 0 || line + space_width + needed > room) {
      ++lines;
      line = needed;
    } else {
      line += space_width + needed;
    }
  }
  return std::max(lines, 1);
}

std::vector<std::size_t> page_breaks(const std::vector<double>& widths, const std::vector<bool>& group_starts,
                                     std::size_t repeated_cols) {
  std::vector<std::size_t> breaks;
  double repeated = 0.0;
  for (std::size_t c = 0; c < repeated_cols && c < widths.size(); ++c) repeated += column_pixels(widths[c]);
  double used = repeated;
  std::size_t col = repeated_cols;
  while (col < widths.size()) {
    std::size_t end = col + 1;
    while (end < widths.size() && !group_starts[end]) ++end;
    double group = 0.0;
    for (std::size_t c = col; c < end; ++c) group += column_pixels(widths[c]);
    if (used + group <= page_pixels || used == repeated) {
      if (used + group > page_pixels) {
        // A group wider than a page: as many of its columns as fit, the rest after.
        for (std::size_t c = col; c < end; ++c) {
          if (used + column_pixels(widths[c]) > page_pixels && used > repeated) {
            breaks.push_back(c);
            used = repeated;
          }
          used += column_pixels(widths[c]);
        }
      } else {
        used += group;
      }
      col = end;
    } else {
      breaks.push_back(col);
      used = repeated;
    }
  }
  return breaks;
}

}  // namespace spotplan::print_layout
