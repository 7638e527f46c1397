#include "inputs/cell_numbers.h"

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
  if (text == nullptr) return std::nullopt;
  if (text->find('.') == std::string::npos) {
    if (const auto whole = parse_whole(*text)) return Number::whole(*whole);
  }
  if (const auto real = parse_decimal(*text)) return Number(*real);
  return std::nullopt;
}

}  // namespace spotplan
