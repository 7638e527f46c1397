#include "runlog/number_text.h"

#include <fmt/format.h>

#include <cmath>

namespace spotplan {

std::string grouped_amount(double value) {
  const std::string plain = fmt::format("{:.2f}", std::fabs(value));
  const std::size_t integer_digits = plain.find('.');
  // A value that rounds to zero shows no minus sign.
  std::string text = value < 0 && plain != "0.00" ? "-" : "";
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && i < integer_digits && (integer_digits - i) % 3 == 0) text.push_back(',');
    text.push_back(plain[i]);
  }
  return text;
}

}  // namespace spotplan
