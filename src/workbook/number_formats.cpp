#include "workbook/number_formats.h"

namespace spotplan::workbook {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c; }

// [h], [mm], [ss]: elapsed-time parts count as time tokens.
bool is_elapsed_time(std::string_view inside) {
  if (inside.empty()) return false;
  const char first = lower(inside.front());
  if (first != 'h' && first != 'm' && first != 's') return false;
  for (char c : inside) {
    if (lower(c) != first) return false;
  }
  return true;
}

}  // namespace

DateKind builtin_format_kind(int format_id) {
  if ((format_id >= 18 && format_id <= 21) || (format_id >= 45 && format_id <= 47) || format_id == 32 ||
      format_id == 33) {
    return DateKind::time_of_day;
  }
  if ((format_id >= 14 && format_id <= 17) || format_id == 22 || (format_id >= 27 && format_id <= 36) ||
      (format_id >= 50 && format_id <= 58)) {
    return DateKind::date_time;
  }
  return DateKind::none;
}

DateKind format_code_kind(std::string_view code) {
  bool date = false;
  bool time = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == ';') break;  // only the first section decides
    if (c == '"') {
      const auto close = code.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is a literal or a padding character
    } else if (c == '[') {
      const auto close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      if (is_elapsed_time(code.substr(i + 1, close - i - 1))) time = true;
      i = close;
    } else {
      const char l = lower(c);
      if (l == 'd' || l == 'y') date = true;
      if (l == 'h' || l == 'm' || l == 's') time = true;
    }
  }
  if (date) return DateKind::date_time;
  if (time) return DateKind::time_of_day;
  return DateKind::none;
}

}  // namespace spotplan::workbook
