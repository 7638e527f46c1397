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
    const auto h = digits_at(text, pos + 1, 2);
    const auto mi = digits_at(text, pos + 4, 2);
    if (!h || !mi || text[pos + 3] != ':' || *h > 23 || *mi > 59) return std::nullopt;
    micros = (*h * 3600LL + *mi * 60LL) * 1'000'000;
    pos += 6;
    if (pos < text.size() && text[pos] == ':') {
      const auto s = digits_at(text, pos + 1, 2);
      if (!s || *s > 59) return std::nullopt;
      micros += *s * 1'000'000LL;
      pos += 3;
      if (pos < text.size() && text[pos] == '.') {
        std::int64_t scale = 100'000;
        ++pos;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
          micros += (text[pos] - '0') * scale;
          scale /= 10;
        }
      }
    }
    if (pos < text.size() && text[pos] == 'Z') ++pos;
  }
  if (pos != text.size()) return std::nullopt;
  return DateTime{time_point_cast<microseconds>(sys_days{ymd}) + microseconds{micros}};
}

}  // namespace spotplan::workbook
