#include "inputs/json_limits.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>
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

// The text of the string that opens at `quote` and ends just before `end`, escapes decoded.
std::string decoded_string(std::string_view text, std::size_t quote, std::size_t end) {
  const std::string_view literal = text.substr(quote, end - quote);
  if (literal.find('\\') == std::string_view::npos) return std::string(literal.substr(1, literal.size() - 2));
  return nlohmann::json::parse(literal).get<std::string>();
}

std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  return i;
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

std::optional<RepeatedMember> find_repeated_member(std::string_view text) {
  struct Open {
    bool object = false;
    std::unordered_map<std::string, std::size_t> names;  // of an object: each name's first offset
    std::size_t elements = 0;                            // of an array: commas so far
  };
  std::vector<Open> open;
  std::vector<std::string> path;  // how each open value but the top level is named
  std::string latest_name;        // the name of the member whose value comes next
  // `"brief"` at the top level, `."spot_labels"` below it.
  const auto named = [&](const std::string& name) { return fmt::format("{}\"{}\"", path.empty() ? "" : ".", name); };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t end = past_string(text, i);
      const std::size_t after = skip_blanks(text, end);
      if (!open.empty() && open.back().object && after < text.size() && text[after] == ':') {
        latest_name = decoded_string(text, i, end);
        const auto [first, inserted] = open.back().names.emplace(latest_name, i);
        if (!inserted) {
          std::string member;
          for (const std::string& step : path) member += step;
          return RepeatedMember{member + named(latest_name), first->second, i};
        }
      }
      i = end;
      continue;
    }
    if (c == '{' || c == '[') {
      if (!open.empty()) {
        path.push_back(open.back().object ? named(latest_name) : fmt::format("[{}]", open.back().elements));
      }
      open.push_back(Open{c == '{', {}, 0});
    } else if ((c == '}' || c == ']') && !open.empty()) {
      open.pop_back();
      if (!path.empty()) path.pop_back();
    } else if (c == ',' && !open.empty() && !open.back().object) {
      ++open.back().elements;
    }
    ++i;
  }
  return std::nullopt;
}

}  // namespace spotplan
