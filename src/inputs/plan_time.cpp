#include "inputs/plan_time.h"

#include <cmath>
#include <string>

#include "inputs/plan_reader.h"
#include "inputs/text.h"

namespace spotplan {

TimeText read_time_text(std::string_view text) {
  if (text == "None") return {};
  std::string kept = trim(text);
  kept = kept.substr(0, kept.find(' '));
  const auto colon = kept.find(':');
  if (colon == std::string::npos) return {.readable = false, .hours = std::nullopt};
  const std::string_view rest = std::string_view(kept).substr(colon + 1);
  const auto hours = parse_whole(std::string_view(kept).substr(0, colon));
  // Seconds and further pieces are ignored.
  const auto minutes = parse_decimal(rest.substr(0, rest.find(':')));
  if (!hours || !minutes) return {.readable = false, .hours = std::nullopt};
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  return {.hours = static_cast<double>(*hours) + std::nearbyint(*minutes) / 60.0};
}

std::optional<double> fixed_time_from_string(std::string_view text) { return read_time_text(text).hours; }

}  // namespace spotplan
