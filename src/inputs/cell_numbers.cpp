#include "inputs/cell_numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "inputs/text.h"

namespace spotplan {

std::optional<Number> number_in(const Value& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return Number::whole(*whole);
  if (const auto* real = std::get_if<double>(&value)) {
    if (!std::isfinite(*real)) return std::nullopt;
    return Number(*real);
  }
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr || ambiguous_number(*text)) return std::nullopt;
  if (text->find('.') == std::string::npos) {
    if (const auto whole = parse_whole(*text)) return Number::whole(*whole);
  }
  if (const auto real = parse_decimal(*text)) return Number(*real);
  return std::nullopt;
}

std::optional<AmbiguousNumber> ambiguous_number(std::string_view text) {
  const std::string trimmed = trim(text);
  std::string_view digits = trimmed;
  const bool negative = digits.starts_with('-');
  if (negative || digits.starts_with('+')) digits.remove_prefix(1);
  const auto separator = digits.find_first_of(".,");
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view before = digits.substr(0, separator);
  const std::string_view after = digits.substr(separator + 1);
  const auto all_digits = [](std::string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  // A thousands separator follows one to three digits, the first of them no 0: "0.500" can
  // only be a half.
  if (!all_digits(before) || !all_digits(after) || before.size() > 3 || after.size() != 3 || before.front() == '0') {
    return std::nullopt;
  }
  const std::string sign = negative ? "-" : "";
  const std::string whole(before);
  const std::string thousandths(after);
  return AmbiguousNumber{*parse_decimal(sign + whole + "." + thousandths), *parse_decimal(sign + whole + thousandths)};
}

std::string ambiguity_note(const Value& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr) return "";
  const auto readings = ambiguous_number(*text);
  if (!readings) return "";
  return fmt::format(", which may mean {} or {}: enter the number as a number, not as a text",
                     readings->with_decimal_separator, readings->with_thousands_separator);
}

}  // namespace spotplan
