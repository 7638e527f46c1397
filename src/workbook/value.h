// A cell's value as the workbook facility reads it, shared by every reader and record.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace spotplan {

using Date = std::chrono::sys_days;

// A date with a time of day, as a spreadsheet date cell holds it (microsecond resolution).
struct DateTime {
  std::chrono::sys_time<std::chrono::microseconds> at;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A time of day without a date, as a cell with a time-only number format holds it.
struct TimeOfDay {
  std::chrono::microseconds since_midnight{0};
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// Empty, whole number, real, text, date-time or time of day. A whole number and a real
// that are equal (30 and 30.0) are different values: the kind decides how they print.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, DateTime, TimeOfDay>;

inline bool is_empty(const Value& v) { return std::holds_alternative<std::monostate>(v); }
inline bool is_text(const Value& v) { return std::holds_alternative<std::string>(v); }
inline bool is_number(const Value& v) {
  return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
}
inline bool is_text_equal(const Value& v, std::string_view text) {
  const auto* s = std::get_if<std::string>(&v);
  return s != nullptr && *s == text;
}
// The number a numeric value holds; 0 for any other kind.
inline double number_of(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return 0.0;
}

}  // namespace spotplan
