#include "inputs/plan_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

std::string where(const std::string& tv) { return fmt::format("plan layout of tv {}", tv); }

}  // namespace

std::optional<long long> layout_int(const Json& m_conf, std::string_view key, const std::string& tv) {
  if (!m_conf.contains(key)) return std::nullopt;
  return require_int(m_conf, key, where(tv));
}

std::optional<int> layout_column(const Json& m_conf, std::string_view key, const std::string& tv) {
  const auto value = layout_int(m_conf, key, tv);
  if (!value) return std::nullopt;
  if (*value < 1 || *value > max_sheet_column) {
    fail(fmt::format("config.json: member \"{}\" of {} must be a column number from 1 to {}, found {}", key, where(tv),
                     max_sheet_column, *value));
  }
  return static_cast<int>(*value);
}

int required_layout_column(const Json& m_conf, std::string_view key, const std::string& tv) {
  require_member(m_conf, key, where(tv));  // ends the run when missing, naming the member
  return *layout_column(m_conf, key, tv);
}

std::optional<std::string> layout_string(const Json& m_conf, std::string_view key, const std::string& tv) {
  if (!m_conf.contains(key)) return std::nullopt;
  return require_string(m_conf, key, where(tv));
}

std::optional<std::string> layout_rgb(const Json& m_conf, std::string_view key, const std::string& tv) {
  auto text = layout_string(m_conf, key, tv);
  if (!text) return std::nullopt;
  const bool hex =
      std::all_of(text->begin(), text->end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!hex || (text->size() != 6 && text->size() != 8)) {
    fail(fmt::format(
        "config.json: member \"{}\" of {} must be a colour of six or eight hexadecimal digits such as FFFF0000, "
        "found \"{}\"",
        key, where(tv), shown_text(*text)));
  }
  std::string rgb = text->substr(text->size() - 6);
  for (auto& c : rgb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return rgb;
}

bool layout_flag(const Json& m_conf, std::string_view key) {
  const auto it = m_conf.find(key);
  if (it == m_conf.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() == 1.0;
  return false;
}

}  // namespace spotplan
