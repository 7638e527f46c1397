#include "inputs/number_ranges.h"

#include <fmt/format.h>

namespace spotplan {

std::string NumberRange::phrase() const {
  return fmt::format("a number from {} to {}", static_cast<long long>(least), static_cast<long long>(most));
}

}  // namespace spotplan
