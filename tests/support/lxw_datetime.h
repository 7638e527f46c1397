// A cell date and time as libxlsxwriter takes it, to whole seconds.
#pragma once

#include <xlsxwriter.h>

#include <chrono>

#include "workbook/value.h"

namespace spotplan::testing {

inline lxw_datetime to_lxw(const DateTime& dt) {
  const auto day = std::chrono::floor<std::chrono::days>(dt.at);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(dt.at - day)};
  return lxw_datetime{static_cast<int>(ymd.year()),
                      static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())),
                      static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<double>(time.seconds().count())};
}

}  // namespace spotplan::testing
