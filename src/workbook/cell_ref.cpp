#include "workbook/cell_ref.h"

namespace spotplan::workbook {

namespace {
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<int> parse_column_letters(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  int col = 0;
  for (char c : letters) {
    if (!is_letter(c)) return std::nullopt;
    col = col * 26 + ((c | 0x20) - 'a' + 1);
  }
  if (col > max_columns) return std::nullopt;
  return col;
}

std::optional<int> parse_row_number(std::string_view digits) {
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  int row = 0;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    row = row * 10 + (c - '0');
  }
  if (row < 1 || row > max_rows) return std::nullopt;
  return row;
}

std::optional<CellRef> parse_cell_ref(std::string_view text) {
  std::size_t split = 0;
  while (split < text.size() && is_letter(text[split])) ++split;
  const auto col = parse_column_letters(text.substr(0, split));
  const auto row = parse_row_number(text.substr(split));
  if (!col || !row) return std::nullopt;
  return CellRef{*row, *col};
}

std::string column_letters(int col) {
  std::string letters;
  while (col > 0) {
    const int digit = (col - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    col = (col - 1) / 26;
  }
  return letters;
}

std::string cell_ref_text(int row, int col) { return column_letters(col) + std::to_string(row); }

}  // namespace spotplan::workbook
