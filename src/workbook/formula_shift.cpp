#include "workbook/formula_shift.h"

#include <cctype>
#include <optional>

#include "workbook/cell_ref.h"

namespace spotplan::workbook {

namespace {

bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}

struct Part {
  bool absolute = false;
  int value = 0;
  std::size_t end = 0;
};

// "$AB" or "AB" at pos.
std::optional<Part> column_at(std::string_view f, std::size_t pos) {
  Part part;
  if (pos < f.size() && f[pos] == '$') part.absolute = true, ++pos;
  const auto start = pos;
  while (pos < f.size() && std::isalpha(static_cast<unsigned char>(f[pos])) && pos - start < 4) ++pos;
  const auto col = parse_column_letters(f.substr(start, pos - start));
  if (!col) return std::nullopt;
  part.value = *col;
  part.end = pos;
  return part;
}

// "$12" or "12" at pos.
std::optional<Part> row_at(std::string_view f, std::size_t pos) {
  Part part;
  if (pos < f.size() && f[pos] == '$') part.absolute = true, ++pos;
  const auto start = pos;
  while (pos < f.size() && std::isdigit(static_cast<unsigned char>(f[pos])) && pos - start < 8) ++pos;
  const auto row = parse_row_number(f.substr(start, pos - start));
  if (!row) return std::nullopt;
  part.value = *row;
  part.end = pos;
  return part;
}

// A reference ends where a name cannot go on; a '(' makes it a function, a '!' a sheet.
bool ends_reference(std::string_view f, std::size_t pos) {
  return pos >= f.size() || (!is_name_char(f[pos]) && f[pos] != '(' && f[pos] != '!');
}

struct Shifter {
  int rows_down;
  int cols_right;
  bool off_grid = false;

  std::string column(const Part& part) {
    const int col = part.absolute ? part.value : part.value + cols_right;
    if (col < 1 || col > max_columns) off_grid = true;
    // Named first: GCC 12 warns falsely (-Wrestrict) when a literal is joined to a temporary string.
    const std::string letters = column_letters(col);
    return (part.absolute ? "$" : "") + letters;
  }
  std::string row(const Part& part) {
    const int r = part.absolute ? part.value : part.value + rows_down;
    if (r < 1 || r > max_rows) off_grid = true;
    const std::string digits = std::to_string(r);
    return (part.absolute ? "$" : "") + digits;
  }
};

// A cell reference, a column range (A:C) or a row range (2:5) at pos: its moved text and end.
std::optional<std::pair<std::string, std::size_t>> reference_at(std::string_view f, std::size_t pos, Shifter shifter) {
  std::string text;
  std::size_t end = 0;
  if (const auto col = column_at(f, pos)) {
    if (const auto row = row_at(f, col->end); row && ends_reference(f, row->end)) {
      text = shifter.column(*col) + shifter.row(*row);
      end = row->end;
    } else if (col->end < f.size() && f[col->end] == ':') {
      const auto second = column_at(f, col->end + 1);
      if (!second || !ends_reference(f, second->end)) return std::nullopt;
      text = shifter.column(*col) + ":" + shifter.column(*second);
      end = second->end;
    } else {
      return std::nullopt;
    }
  } else if (const auto row = row_at(f, pos); row && row->end < f.size() && f[row->end] == ':') {
    const auto second = row_at(f, row->end + 1);
    if (!second || !ends_reference(f, second->end)) return std::nullopt;
    text = shifter.row(*row) + ":" + shifter.row(*second);
    end = second->end;
  } else {
    return std::nullopt;
  }
  if (shifter.off_grid) text = "#REF!";
  return std::pair{text, end};
}

// The end of a quoted part starting at pos (the quote doubled inside stands for itself).
std::size_t quoted_end(std::string_view f, std::size_t pos) {
  const char quote = f[pos];
  for (++pos; pos < f.size(); ++pos) {
    if (f[pos] != quote) continue;
    if (pos + 1 < f.size() && f[pos + 1] == quote) {
      ++pos;
    } else {
      return pos + 1;
    }
  }
  return f.size();
}

std::size_t bracket_end(std::string_view f, std::size_t pos) {
  int depth = 0;
  for (; pos < f.size(); ++pos) {
    if (f[pos] == '[') ++depth;
    if (f[pos] == ']' && --depth == 0) return pos + 1;
  }
  return f.size();
}

}  // namespace

std::string shift_formula(std::string_view f, int rows_down, int cols_right) {
  std::string out;
  out.reserve(f.size() + 8);
  std::size_t pos = 0;
  while (pos < f.size()) {
    const char c = f[pos];
    if (c == '"' || c == '\'') {
      const auto end = quoted_end(f, pos);
      out.append(f.substr(pos, end - pos));
      pos = end;
      continue;
    }
    if (c == '[') {
      const auto end = bracket_end(f, pos);
      out.append(f.substr(pos, end - pos));
      pos = end;
      continue;
    }
    const bool starts_token = pos == 0 || !is_name_char(f[pos - 1]);
    if (starts_token && (c == '$' || is_name_char(c))) {
      if (const auto reference = reference_at(f, pos, Shifter{rows_down, cols_right})) {
        out += reference->first;
        pos = reference->second;
        continue;
      }
    }
    if (is_name_char(c)) {
      const auto start = pos;
      while (pos < f.size() && is_name_char(f[pos])) ++pos;
      out.append(f.substr(start, pos - start));
      continue;
    }
    out += c;
    ++pos;
  }
  return out;
}

}  // namespace spotplan::workbook
