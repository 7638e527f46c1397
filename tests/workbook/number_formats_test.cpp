// Which number formats make a number a date-time or a time of day.
#include <gtest/gtest.h>

#include "workbook/number_formats.h"

namespace spotplan::workbook {
namespace {

TEST(NumberFormats, CustomCodes) {
  struct Case {
    const char* code;
    DateKind kind;
  };
  const Case cases[] = {
      {"General", DateKind::none},
      {"0.00", DateKind::none},
      {"#,##0.00 [$\xE2\x82\xAC-407]", DateKind::none},
      {"0.00E+00", DateKind::none},
      {"@", DateKind::none},
      {"yyyy-mm-dd", DateKind::date_time},
      {"DD.MM.YYYY", DateKind::date_time},
      {"d/m/yy h:mm", DateKind::date_time},
      {"[$-F800]dddd, mmmm dd, yyyy", DateKind::date_time},
      {"hh:mm", DateKind::time_of_day},
      {"h:mm:ss AM/PM", DateKind::time_of_day},
      {"[h]:mm:ss", DateKind::time_of_day},
      {"[mm]:ss", DateKind::time_of_day},
      {"mm:ss.0", DateKind::time_of_day},
      {"[Red][<=100]0;[Blue]0", DateKind::none},  // colour and condition sections
      {"\"day\" 0", DateKind::none},              // quoted literal
      {"0\\d", DateKind::none},                   // escaped character
      {"0_d", DateKind::none},                    // padding
      {"0*y", DateKind::none},                    // fill character
      {"0;yyyy-mm-dd", DateKind::none},           // only the first section counts
      {"[$-409]h:mm\\ AM/PM;@", DateKind::time_of_day},
      {"\"Time: \"hh:mm", DateKind::time_of_day},
      {"[hh]", DateKind::time_of_day},
      {"[Green]yyyy", DateKind::date_time},
  };
  for (const auto& c : cases) EXPECT_EQ(format_code_kind(c.code), c.kind) << c.code;
}

TEST(NumberFormats, BuiltInIds) {
  for (int id : {14, 15, 16, 17, 22, 27, 30, 31, 34, 36, 50, 58}) {
    EXPECT_EQ(builtin_format_kind(id), DateKind::date_time) << id;
  }
  for (int id : {18, 19, 20, 21, 32, 33, 45, 46, 47}) EXPECT_EQ(builtin_format_kind(id), DateKind::time_of_day) << id;
  for (int id : {0, 1, 2, 9, 10, 13, 23, 26, 37, 44, 48, 49, 59, 164}) {
    EXPECT_EQ(builtin_format_kind(id), DateKind::none) << id;
  }
}

}  // namespace
}  // namespace spotplan::workbook
