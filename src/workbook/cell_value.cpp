#include "workbook/cell_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "workbook/ooxml_text.h"
#include "workbook/serial_dates.h"

namespace spotplan::workbook {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

Value dated(double serial, DateKind kind, bool date1904) {
  if (kind == DateKind::time_of_day) {
    if (const auto time = serial_to_time_of_day(serial)) return *time;
  } else if (const auto at = serial_to_date_time(serial, date1904)) {
    return *at;
  }
  return {};
}

Value number_value(std::string_view text, DateKind kind, bool date1904) {
  const auto number = stored_number(text);
  if (!number) return std::string(text);
  if (kind != DateKind::none) {
    const Value date = dated(number_of(*number), kind, date1904);
    if (!is_empty(date)) return date;
  }
  return *number;
}

// A time without a date and a duration are times of day whatever the format: the strict
// file format writes a time cell so ("23:44:51.894", "PT24H0M0.000S" under [h]:mm:ss).
Value iso_value(std::string_view text, DateKind kind) {
  if (const auto time = parse_iso_time(text)) return *time;
  if (const auto span = parse_iso_duration(text)) return *span;
  const auto at = parse_iso_date_time(text);
  if (!at) return std::string(text);
  if (kind == DateKind::time_of_day) {
    const auto day = std::chrono::floor<std::chrono::days>(at->at);
    return TimeOfDay{at->at - day};
  }
  return *at;
}

}  // namespace

std::optional<Value> stored_number(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (text.find_first_of(".eE") == std::string_view::npos) {
    std::int64_t whole = 0;
    const auto [stop, ec] = std::from_chars(begin, end, whole);
    if (ec == std::errc{} && stop == end) return Value{whole};
  }
  double real = 0;
  const auto [stop, ec] = std::from_chars(begin, end, real);
  if (ec != std::errc{} || stop != end || !std::isfinite(real)) return std::nullopt;
  return Value{real};
}

Value cell_value(const StoredCell& cell, DateKind date_kind, const ValueContext& context) {
  const std::string_view type = cell.type;
  if (type == "inlineStr") {
    if (cell.inline_text) return std::string(*cell.inline_text);
    if (cell.value_text) return decode_ooxml_escapes(*cell.value_text);
    return {};
  }
  if (!cell.value_text) return {};  // also a formula without a cached result
  const std::string_view text = *cell.value_text;
  if (type == "s") {
    const auto index = stored_number(text);
    const auto* position = index ? std::get_if<std::int64_t>(&*index) : nullptr;
    if (position == nullptr || *position < 0 ||
        static_cast<std::uint64_t>(*position) >= context.shared_strings.size()) {
      return {};
    }
    return context.shared_strings[static_cast<std::size_t>(*position)];
  }
  if (type == "str") return decode_ooxml_escapes(text);
  if (type == "e") return std::string(text);
  if (type == "b") {
    const auto flag = trimmed(text);
    if (flag == "1" || flag == "true") return std::string("TRUE");
    if (flag == "0" || flag == "false") return std::string("FALSE");
    return std::string(text);
  }
  if (type == "d") return iso_value(trimmed(text), date_kind);
  if (trimmed(text).empty()) return {};
  return number_value(text, date_kind, context.date1904);
}

}  // namespace spotplan::workbook
