#include "inputs/config.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>

#include "files/file_io.h"
#include "files/regular_file.h"
#include "inputs/json_limits.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

// "brief"."start_date_row", "tv_groups", or "col_show" of plan layout tv_plan.
std::string member_path(std::string_view where, std::string_view key) {
  if (where.empty()) return fmt::format("\"{}\"", shown_text(key));
  if (where.find(' ') == std::string_view::npos) {
    return fmt::format("\"{}\".\"{}\"", shown_text(where), shown_text(key));
  }
  return fmt::format("\"{}\" of {}", shown_text(key), shown_text(where));
}

[[noreturn]] void fail_member(std::string_view where, std::string_view key, std::string_view expected,
                              const Json& found) {
  fail(fmt::format("config.json: member {} must be {}, found {}", member_path(where, key), expected,
                   json_type_phrase(found)));
}

// Line and column (from 1) of the byte at offset in text.
std::pair<std::size_t, std::size_t> line_and_column(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The parser's own explanation without its "[json.exception...] parse error at ...:" prefix.
std::string parse_reason(const std::string& what) {
  const auto column = what.find("column ");
  const auto colon = column == std::string::npos ? what.find(": ") : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

long long require_in_range(const Json& object, std::string_view key, std::string_view where, long long lowest,
                           long long highest, std::string_view what) {
  const Json& value = require_member(object, key, where);
  std::string found;
  if (!value.is_number_integer()) {
    found = json_type_phrase(value);
  } else if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(highest)) {
    found = value.dump();
  } else if (value.get<long long>() < lowest || value.get<long long>() > highest) {
    found = value.dump();
  } else {
    return value.get<long long>();
  }
  fail(fmt::format("config.json: member {} must be {} from {} to {}, found {}", member_path(where, key), what, lowest,
                   highest, found));
}

}  // namespace

std::string json_type_phrase(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number with a fraction";
    default:
      return "a value of another kind";
  }
}

Json read_config(const std::string& path) {
  const files::InputFile file = files::open_regular_file(path);
  if (file.failure == files::OpenFailure::not_regular) fail(fmt::format("{}: not a regular file", path));
  if (!file) fail(fmt::format("cannot open {}: {}", path, file.reason()));
  const auto too_large = [&](const std::string& size) {
    fail(fmt::format("{}: the file is too large ({} bytes; a configuration file may have at most {} bytes)", path, size,
                     max_config_bytes));
  };
  if (file.size > max_config_bytes) too_large(std::to_string(file.size));
  const files::ReadResult read = files::read_at_most(file.fd.get(), max_config_bytes);
  if (read.error_number != 0) fail(fmt::format("cannot read {}: {}", path, std::strerror(read.error_number)));
  // A file that grew after it was opened, or one whose size the file system does not tell.
  if (read.bytes.size() > max_config_bytes) too_large(fmt::format("more than {}", max_config_bytes));
  const std::string& text = read.bytes;
  if (const auto breach = find_json_limit_breach(text)) {
    const auto [line, column] = line_and_column(text, breach->offset);
    fail(fmt::format("{}: {} at line {}, column {}", path, breach->problem, line, column));
  }

  Json conf;
  try {
    conf = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser counts the offending byte from 1; an error at the very end points past it.
    const std::size_t offset = e.byte == 0 ? 0 : e.byte - 1;
    const auto [line, column] = line_and_column(text, offset);
    fail(fmt::format("{}: invalid JSON at line {}, column {}: {}", path, line, column, parse_reason(e.what())));
  }
  if (!conf.is_object()) fail(fmt::format("{}: expected one JSON object, found {}", path, json_type_phrase(conf)));
  return conf;
}

const Json& require_member(const Json& object, std::string_view key, std::string_view where) {
  if (!object.is_object()) {
    fail(fmt::format("config.json: {} must be an object, found {}", where.empty() ? "the top level" : where,
                     json_type_phrase(object)));
  }
  const auto it = object.find(key);
  if (it == object.end()) fail(fmt::format("config.json: member {} is missing", member_path(where, key)));
  return *it;
}

const Json& require_object(const Json& object, std::string_view key, std::string_view where) {
  const Json& value = require_member(object, key, where);
  if (!value.is_object()) fail_member(where, key, "an object", value);
  return value;
}

long long require_int(const Json& object, std::string_view key, std::string_view where) {
  const Json& value = require_member(object, key, where);
  if (value.is_number_unsigned() &&
      value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
    fail(fmt::format("config.json: member {} must be an integer of at most {}, found {}", member_path(where, key),
                     std::numeric_limits<long long>::max(), value.dump()));
  }
  if (!value.is_number_integer()) fail_member(where, key, "an integer", value);
  return value.get<long long>();
}

std::string require_string(const Json& object, std::string_view key, std::string_view where) {
  const Json& value = require_member(object, key, where);
  if (!value.is_string()) fail_member(where, key, "a string", value);
  return value.get<std::string>();
}

std::vector<std::string> require_string_array(const Json& object, std::string_view key, std::string_view where) {
  const Json& value = require_member(object, key, where);
  if (!value.is_array()) fail_member(where, key, "an array of strings", value);
  std::vector<std::string> texts;
  texts.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_string()) {
      fail(fmt::format("config.json: element {} of member {} must be a string, found {}", i, member_path(where, key),
                       json_type_phrase(value[i])));
    }
    texts.push_back(value[i].get<std::string>());
  }
  return texts;
}

int require_row(const Json& object, std::string_view key, std::string_view where) {
  return static_cast<int>(require_in_range(object, key, where, 1, max_sheet_row, "a row number"));
}

int require_col(const Json& object, std::string_view key, std::string_view where) {
  return static_cast<int>(require_in_range(object, key, where, 1, max_sheet_col, "a column number"));
}

}  // namespace spotplan
