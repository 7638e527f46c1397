#include "workbook/serial_dates.h"

#include <charconv>
#include <cmath>

namespace spotplan::workbook {

namespace {

using namespace std::chrono;

constexpr std::int64_t micros_per_day = 86'400'000'000;
constexpr double last_serial_1900 = 2958466.0;  // 10000-01-01

// Whole days and microseconds of the day. The fraction is rounded to the nearest
// millisecond, the finest time that applications enter: a serial written with 15 or 16
// significant digits keeps only 10 or 11 of them for the fraction when it holds a date,
// which is a few microseconds off (45356.85416666666 is 20:29:59.999999).
std::pair<std::int64_t, std::int64_t> split_serial(double serial) {
  constexpr std::int64_t millis_per_day = micros_per_day / 1000;
  auto days = static_cast<std::int64_t>(std::floor(serial));
  auto micros = 1000 * std::llround((serial - static_cast<double>(days)) * static_cast<double>(millis_per_day));
  if (micros >= micros_per_day) {
    ++days;
    micros -= micros_per_day;
  }
  return {days, micros};
}

std::optional<int> digits_at(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Decimal digits of a fraction of a second, from pos to the first other character, as
// microseconds rounded to the nearest millisecond (1000 for .9995 and above).
std::int64_t fraction_micros(std::string_view text, std::size_t& pos) {
  std::int64_t millis = 0;
  std::size_t count = 0;
  bool round_up = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++count) {
    if (count < 3) millis = millis * 10 + (text[pos] - '0');
    if (count == 3) round_up = text[pos] >= '5';
  }
  for (; count < 3; ++count) millis *= 10;
  return (millis + (round_up ? 1 : 0)) * 1000;
}

// "HH:MM[:SS[.fff...]]" from pos: microseconds since midnight, rounded to the millisecond
// (a full day when it rounds up to 24:00).
std::optional<std::int64_t> clock_micros(std::string_view text, std::size_t& pos) {
  const auto h = digits_at(text, pos, 2);
  const auto mi = digits_at(text, pos + 3, 2);
  if (!h || !mi || text[pos + 2] != ':' || *h > 23 || *mi > 59) return std::nullopt;
  std::int64_t micros = (*h * 3600LL + *mi * 60LL) * 1'000'000;
  pos += 5;
  if (pos < text.size() && text[pos] == ':') {
    const auto s = digits_at(text, pos + 1, 2);
    if (!s || *s > 59) return std::nullopt;
    micros += *s * 1'000'000LL;
    pos += 3;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      micros += fraction_micros(text, pos);
    }
  }
  if (pos < text.size() && text[pos] == 'Z') ++pos;
  return micros;
}

// A run of decimal digits from pos, at most 18 of them; nothing when there is none.
std::optional<std::int64_t> whole_at(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  std::int64_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    if (pos - start == 18) return std::nullopt;
    value = value * 10 + (text[pos] - '0');
  }
  if (pos == start) return std::nullopt;
  return value;
}

}  // namespace

std::optional<DateTime> serial_to_date_time(double serial, bool date1904) {
  const double limit = date1904 ? last_serial_1900 - 1462.0 : last_serial_1900;
  if (!std::isfinite(serial) || serial < 0.0 || serial >= limit) return std::nullopt;
  const auto [days, micros] = split_serial(serial);
  sys_days date;
  if (date1904) {
    date = sys_days{year{1904} / January / 1} + std::chrono::days{days};
  } else if (days < 60) {
    date = sys_days{year{1899} / December / 31} + std::chrono::days{days};
  } else if (days == 60) {
    date = sys_days{year{1900} / February / 28};  // the day that the 1900 system invents
  } else {
    date = sys_days{year{1899} / December / 30} + std::chrono::days{days};
  }
  return DateTime{time_point_cast<microseconds>(date) + microseconds{micros}};
}

std::optional<TimeOfDay> serial_to_time_of_day(double serial) {
  if (!std::isfinite(serial) || serial < 0.0 || serial >= last_serial_1900) return std::nullopt;
  return TimeOfDay{microseconds{split_serial(serial).second}};
}

std::optional<DateTime> parse_iso_date_time(std::string_view text) {
  const auto y = digits_at(text, 0, 4);
  const auto mo = digits_at(text, 5, 2);
  const auto d = digits_at(text, 8, 2);
  if (!y || !mo || !d || text[4] != '-' || text[7] != '-') return std::nullopt;
  const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  if (!ymd.ok()) return std::nullopt;
  std::int64_t micros = 0;
  std::size_t pos = 10;
  if (pos < text.size() && text[pos] == 'T') {
    ++pos;
    const auto clock = clock_micros(text, pos);
    if (!clock) return std::nullopt;
    micros = *clock;
  }
  if (pos != text.size()) return std::nullopt;
  return DateTime{time_point_cast<microseconds>(sys_days{ymd}) + microseconds{micros}};
}

std::optional<TimeOfDay> parse_iso_time(std::string_view text) {
  std::size_t pos = 0;
  const auto clock = clock_micros(text, pos);
  if (!clock || pos != text.size()) return std::nullopt;
  return TimeOfDay{microseconds{*clock % micros_per_day}};
}

std::optional<TimeOfDay> parse_iso_duration(std::string_view text) {
  if (text.size() < 3 || text[0] != 'P') return std::nullopt;
  std::size_t pos = 1;
  std::int64_t micros = 0;  // kept within one day: whole days never change the time
  bool in_time = false;
  bool any = false;
  char last = 'P';
  // Units in their order; years and months have no fixed length and are not read.
  constexpr std::string_view date_units = "D";
  constexpr std::string_view time_units = "HMS";
  while (pos < text.size()) {
    if (text[pos] == 'T' && !in_time) {
      in_time = true;
      last = 'T';
      ++pos;
      continue;
    }
    const auto amount = whole_at(text, pos);
    if (!amount || pos >= text.size()) return std::nullopt;
    std::int64_t fraction = 0;
    if (text[pos] == '.' && in_time) {
      ++pos;
      fraction = fraction_micros(text, pos);
      if (pos >= text.size() || text[pos] != 'S') return std::nullopt;
    }
    const char unit = text[pos++];
    const auto units = in_time ? time_units : date_units;
    const auto order = units.find(unit);
    if (order == std::string_view::npos || (last != 'P' && last != 'T' && order <= units.find(last))) {
      return std::nullopt;
    }
    last = unit;
    any = true;
    if (unit == 'H') micros += (*amount % 24) * 3'600'000'000LL;
    if (unit == 'M') micros += (*amount % 1440) * 60'000'000LL;
    if (unit == 'S') micros += (*amount % 86'400) * 1'000'000LL + fraction;
    micros %= micros_per_day;
  }
  if (!any || last == 'T') return std::nullopt;
  return TimeOfDay{microseconds{micros}};
}

}  // namespace spotplan::workbook
