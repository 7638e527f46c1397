// Reading of the air times of plan show rows.
#pragma once

#include <optional>
#include <string_view>

namespace spotplan {

struct TimeText {
  bool readable = true;         // false: no colon, or hours or minutes that are no numbers
  std::optional<double> hours;  // empty for "None" (an empty cell)
};

// The rule behind fixed_time_from_string, telling an unreadable text from "None".
TimeText read_time_text(std::string_view text);

}  // namespace spotplan
