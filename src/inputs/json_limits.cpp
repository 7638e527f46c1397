#include "inputs/json_limits.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace spotplan {
namespace {

// The characters a JSON number is made of.
bool in_number(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Offset just past the string that opens at `quote`, or the end of the text.
std::size_t past_string(std::string_view text, std::size_t quote) {
  for (std::size_t i = quote + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

}  // namespace

std::optional<JsonLimitBreach> find_json_limit_breach(std::string_view text) {
  // One entry per open object or array: its member count, or no count for an array.
  std::vector<std::optional<std::size_t>> open;
  std::size_t last_string = 0;  // where the latest string began: the key before a colon
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      last_string = i;
      i = past_string(text, i);
      continue;
    }
    if (c == '{' || c == '[') {
      if (open.size() == static_cast<std::size_t>(max_json_depth)) {
        return JsonLimitBreach{i, fmt::format("objects and arrays nested deeper than {} levels", max_json_depth)};
      }
      open.push_back(c == '{' ? std::optional<std::size_t>(0) : std::nullopt);
    } else if ((c == '}' || c == ']') && !open.empty()) {
      open.pop_back();
    } else if (c == ':' && !open.empty() && open.back() && ++*open.back() > max_json_object_members) {
      return JsonLimitBreach{last_string, fmt::format("more than {} members in one object", max_json_object_members)};
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && in_number(text[end])) ++end;
      // The parser reads numbers with strtod too: what overflows here fails there.
      const std::string number(text.substr(i, end - i));
      if (std::isinf(std::strtod(number.c_str(), nullptr))) return JsonLimitBreach{i, "number out of range"};
      i = end;
      continue;
    }
    ++i;
  }
  return std::nullopt;
}

}  // namespace spotplan
