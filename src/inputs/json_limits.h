// Checks of the configuration text that the parser does not make. Limits, checked before it
// is parsed: a real config.json has about a hundred members, three levels deep, and fits in a
// few kilobytes. Beyond the limits the parser would recurse until the stack overflows, insert
// members in a time that grows with the square of their number, or fail on a number that no
// double holds. And member names given twice in one object, of which the parser silently
// keeps the last.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace spotplan {

inline constexpr std::size_t max_config_bytes = std::size_t{1} << 20;
inline constexpr int max_json_depth = 32;
inline constexpr std::size_t max_json_object_members = 1000;

struct JsonLimitBreach {
  std::size_t offset;   // of the byte where the limit is passed
  std::string problem;  // "number out of range", ...
};

// The first place where the text passes a limit: an object or array that opens more than
// max_json_depth levels deep, the member of an object after its first max_json_object_members,
// a number whose magnitude no double holds. Strings are skipped; anything else is left to the
// parser, which reports what is not JSON.
std::optional<JsonLimitBreach> find_json_limit_breach(std::string_view text);

struct RepeatedMember {
  // As messages name it: its names from the top level down, `"tv_sheet_mappings"."tvone"`,
  // an array's element as `[2]`.
  std::string member;
  std::size_t first_offset;   // of the opening quote of the name's first occurrence
  std::size_t second_offset;  // and of the next one
};

// The first member name that an object of `text`, valid JSON, holds twice, the escapes of
// the names decoded ("tv\u006fne" is "tvone").
std::optional<RepeatedMember> find_repeated_member(std::string_view text);

}  // namespace spotplan
