#include "inputs/text.h"

#include <gtest/gtest.h>

#include <date/date.h>

namespace spotplan {
namespace {

using namespace std::chrono;

TEST(TextForm, EveryValueKind) {
  const DateTime noon{sys_days{2024y / 5 / 10} + 12h + 30min + 5s + 250ms};
  const struct {
    Value value;
    const char* text;
  } cases[] = {
      {Value{}, "None"},
      {Value{std::int64_t{30}}, "30"},
      {Value{30.0}, "30.0"},
      {Value{std::int64_t{-7}}, "-7"},
      {Value{-2.5}, "-2.5"},
      {Value{12.5}, "12.5"},
      {Value{0.35}, "0.35"},
      {Value{0.1 + 0.2}, "0.30000000000000004"},
      {Value{1e-7}, "0.0000001"},
      {Value{1e21}, "1000000000000000000000.0"},
      {Value{std::string("tv channel")}, "tv channel"},
      {Value{std::string()}, ""},
      {Value{noon}, "2024-05-10 12:30:05"},
      {Value{TimeOfDay{20h + 30min}}, "20:30:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_form(c.value), c.text);
  EXPECT_EQ(text_form(sys_days{2024y / 3 / 5}), "2024-03-05");
}

TEST(NormalizeText, LowersUnicodeAndDropsBlanksAndHyphens) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"TV Channel-1", "tvchannel1"},
      {"ČT-1 Sport", "čt1sport"},
      {"ÖRF – Eins", "örf–eins"},  // an en dash is not a hyphen-minus
      {"\tNova\n", "nova"},
      {"A\tB", "ab"},                      // every Unicode blank is a blank:
      {"Nova\u00a0One", "novaone"},        // a non-breaking space,
      {"Nova\u202fOne\u3000", "novaone"},  // a narrow one, an ideographic one
      {"Nova\nOne\u2028", "novaone"},      // and line breaks
      {"Cafe\u0301 TV", "caf\u00e9tv"},    // an accent stored apart from its letter
      {"CAF\u00c9 TV", "caf\u00e9tv"},     // is the composed letter
      {"Nova\u200bOne", "nova\u200bone"},  // a zero-width space is no blank
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_text(c.in), c.out) << c.in;
}

TEST(NormalizeText, KeepsBytesThatAreNotUtf8) { EXPECT_EQ(normalize_text("A\xff"), "a\xff"); }

TEST(ParseNumbers, PlainDecimalsOnly) {
  EXPECT_EQ(parse_decimal(" 12.5 "), 12.5);
  EXPECT_EQ(parse_decimal("-3"), -3.0);
  EXPECT_EQ(parse_decimal("12,5"), std::nullopt);
  EXPECT_EQ(parse_decimal("inf"), std::nullopt);
  EXPECT_EQ(parse_decimal(""), std::nullopt);
  EXPECT_EQ(parse_whole(" 7 "), 7);
  EXPECT_EQ(parse_whole("7.0"), std::nullopt);
  EXPECT_EQ(parse_whole("x"), std::nullopt);
}

TEST(CellName, ColumnLettersAndRow) {
  EXPECT_EQ(cell_name(14, 5), "E14");
  EXPECT_EQ(cell_name(1, 26), "Z1");
  EXPECT_EQ(cell_name(2, 27), "AA2");
  EXPECT_EQ(cell_name(2000, 199), "GQ2000");
}

}  // namespace
}  // namespace spotplan
