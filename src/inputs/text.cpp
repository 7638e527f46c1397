#include "inputs/text.h"

#include <date/date.h>
#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace spotplan {
namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Every character that Unicode counts as white space: the space, the non-breaking and the
// other typographic blanks, tabs, line breaks and separators. Names pasted from a web page
// or an e-mail carry them where a space is meant.
bool is_blank(utf8proc_int32_t codepoint) {
  switch (codepoint) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x85:    // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return true;
    default:
      return utf8proc_category(codepoint) == UTF8PROC_CATEGORY_ZS;
  }
}

void append_utf8(std::string& out, utf8proc_int32_t codepoint) {
  utf8proc_uint8_t buffer[4];
  const auto length = utf8proc_encode_char(codepoint, buffer);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// The text in Unicode NFC: an accent stored apart from its letter is joined to it.
std::string composed(std::string_view text) {
  // ASCII is composed already; most names are.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(text);
  }
  utf8proc_uint8_t* result = nullptr;
  const auto length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &result, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (length < 0) return std::string(text);  // not UTF-8: compared byte for byte
  std::string out(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
  std::free(result);
  return out;
}

}  // namespace

std::string trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_white(text[begin])) ++begin;
  while (end > begin && is_white(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string lower_case(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t codepoint = 0;
    const auto length = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &codepoint);
    if (length <= 0) {  // not UTF-8: keep the byte as it is
      lowered.push_back(text[pos]);
      ++pos;
      continue;
    }
    pos += static_cast<std::size_t>(length);
    append_utf8(lowered, utf8proc_tolower(codepoint));
  }
  return lowered;
}

std::string normalize_text(std::string_view text) {
  const std::string lowered = lower_case(composed(text));
  std::string key;
  key.reserve(lowered.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(lowered.data());
  std::size_t pos = 0;
  while (pos < lowered.size()) {
    utf8proc_int32_t codepoint = 0;
    const auto length = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(lowered.size() - pos), &codepoint);
    const std::size_t size = length <= 0 ? 1 : static_cast<std::size_t>(length);
    if (length <= 0 || (codepoint != '-' && !is_blank(codepoint))) key.append(lowered, pos, size);
    pos += size;
  }
  return key;
}

std::string text_form(double real) {
  if (!std::isfinite(real)) return std::isnan(real) ? "nan" : (real > 0 ? "inf" : "-inf");
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string text_form(Date date) { return date::format("%F", date); }

std::string text_form(const Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "None"; }
    std::string operator()(std::int64_t whole) const { return std::to_string(whole); }
    std::string operator()(double real) const { return text_form(real); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const DateTime& dt) const {
      return date::format("%F %T", std::chrono::floor<std::chrono::seconds>(dt.at));
    }
    std::string operator()(const TimeOfDay& t) const {
      const auto seconds = std::chrono::floor<std::chrono::seconds>(t.since_midnight).count();
      return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
  };
  return std::visit(Visitor{}, value);
}

std::optional<double> parse_decimal(std::string_view text) {
  const std::string trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  double value = 0;
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
  if (result.ec != std::errc{} || result.ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> parse_whole(std::string_view text) {
  const std::string trimmed = trim(text);
  long long value = 0;
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  const auto result = std::from_chars(first, last, value);
  if (trimmed.empty() || result.ec != std::errc{} || result.ptr != last) return std::nullopt;
  return value;
}

std::size_t character_count(std::string_view text) {
  std::size_t characters = 0;
  // Every byte but a continuation byte (10xxxxxx) starts a character.
  for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80 ? 1 : 0;
  return characters;
}

std::string cell_name(int row, int col) {
  std::string letters;
  for (int c = col; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

}  // namespace spotplan
