// Looks into a built channel model: rows as readable texts, variables by name.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "placement/channel_model.h"

namespace spotplan::testing {

inline std::optional<lp::VarId> find_variable(const ChannelModel& cm, const std::string& name) {
  for (std::size_t v = 0; v < cm.model.variables.size(); ++v) {
    if (cm.model.variables[v].name == name) return static_cast<lp::VarId>(v);
  }
  return std::nullopt;
}

inline std::vector<std::string> variable_names(const ChannelModel& cm) {
  std::vector<std::string> names;
  for (const auto& var : cm.model.variables) names.push_back(var.name);
  return names;
}

// "1 x_0_0_0 + 1 x_0_0_1 <= 1": every row as the LP file would show it.
inline std::string row_text(const ChannelModel& cm, const lp::Constraint& row) {
  std::string text;
  for (std::size_t n = 0; n < row.terms.size(); ++n) {
    const auto& term = row.terms[n];
    text += fmt::format("{}{} {}", n == 0 ? "" : " + ", term.coef,
                        cm.model.variables[static_cast<std::size_t>(term.var)].name);
  }
  const char* sense = row.sense == lp::Sense::less_equal ? "<=" : row.sense == lp::Sense::greater_equal ? ">=" : "=";
  return fmt::format("{} {} {}", text, sense, row.rhs);
}

inline std::vector<std::string> row_texts(const ChannelModel& cm) {
  std::vector<std::string> texts;
  for (const auto& row : cm.model.constraints) texts.push_back(row_text(cm, row));
  return texts;
}

inline int count_rows(const ChannelModel& cm, const std::string& text) {
  const std::vector<std::string> texts = row_texts(cm);
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

inline int first_row(const ChannelModel& cm, const std::string& text) {
  const std::vector<std::string> texts = row_texts(cm);
  const auto at = std::find(texts.begin(), texts.end(), text);
  return at == texts.end() ? -1 : static_cast<int>(at - texts.begin());
}

inline std::string fixing(int i, int j, int k, int value) { return fmt::format("1 x_{}_{}_{} = {}", i, j, k, value); }

inline bool marked_allowed(const ChannelModel& cm, int i, int j, int k) { return cm.rules.allowed({i, j, k}); }

}  // namespace spotplan::testing
