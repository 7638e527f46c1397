// Every kind of cell value, from workbooks written by libxlsxwriter and from raw XML.
#include <xlsxwriter.h>

#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

using workbook::Mode;

// Styles with a date-time (164), a time-only (165), a text (166) and an elapsed-time (167)
// custom format, and the built-in date 14 and time 20.
const std::string date_styles = R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="4"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\ hh:mm"/><numFmt numFmtId="165" formatCode="[$-409]h:mm\ AM/PM;@"/><numFmt numFmtId="166" formatCode="&quot;day&quot;\ 0"/><numFmt numFmtId="167" formatCode="[h]:mm:ss"/></numFmts>
<fills count="1"><fill><patternFill patternType="none"/></fill></fills>
<cellXfs count="7"><xf numFmtId="0" fillId="0"/><xf numFmtId="164" fillId="0"/><xf numFmtId="165" fillId="0"/><xf numFmtId="166" fillId="0"/><xf numFmtId="14" fillId="0"/><xf numFmtId="20" fillId="0"/><xf numFmtId="167" fillId="0"/></cellXfs>
</styleSheet>)";

TEST(CellValues, ReadsWhatLibxlsxwriterWrites) {
  TempDir folder;
  const auto path = folder / "kinds.xlsx";
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Kinds");
  lxw_format* date_format = workbook_add_format(book);
  format_set_num_format(date_format, "yyyy-mm-dd hh:mm");
  lxw_format* time_format = workbook_add_format(book);
  format_set_num_format(time_format, "hh:mm");
  worksheet_write_number(sheet, 0, 0, 30, nullptr);
  worksheet_write_number(sheet, 0, 1, 12.5, nullptr);
  worksheet_write_number(sheet, 0, 2, -7, nullptr);
  worksheet_write_string(sheet, 1, 0, "Prime time", nullptr);
  worksheet_write_string(sheet, 1, 1, " ", nullptr);
  worksheet_write_boolean(sheet, 2, 0, 1, nullptr);
  worksheet_write_boolean(sheet, 2, 1, 0, nullptr);
  worksheet_write_formula_num(sheet, 3, 0, "=A1*2", nullptr, 60);
  worksheet_write_formula_str(sheet, 3, 1, "=A2&\"!\"", nullptr, "Prime time!");
  lxw_datetime at = {2024, 3, 5, 20, 30, 0};
  worksheet_write_datetime(sheet, 4, 0, &at, date_format);
  worksheet_write_number(sheet, 4, 1, 20.5 / 24, time_format);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  for (const auto mode : {Mode::cached_values, Mode::keep_formulas}) {
    const auto wb = open_ok(path, mode);
    ASSERT_TRUE(wb);
    auto& s = wb->sheet_at(0);
    EXPECT_EQ(s.cell(1, 1), Value{std::int64_t{30}});
    EXPECT_EQ(s.cell(1, 2), Value{12.5});
    EXPECT_EQ(s.cell(1, 3), Value{std::int64_t{-7}});
    EXPECT_EQ(s.cell(2, 1), Value{std::string("Prime time")});
    EXPECT_EQ(s.cell(2, 2), Value{std::string(" ")});
    EXPECT_EQ(s.cell(3, 1), Value{std::string("TRUE")});
    EXPECT_EQ(s.cell(3, 2), Value{std::string("FALSE")});
    EXPECT_EQ(s.cell(4, 1), Value{std::int64_t{60}}) << "a formula yields its cached value in both modes";
    EXPECT_EQ(s.cell(4, 2), Value{std::string("Prime time!")});
    EXPECT_EQ(s.cell(5, 1), Value{date_time(2024, 3, 5, 20, 30)});
    EXPECT_EQ(s.cell(5, 2), Value{time_of_day(20, 30)});
    EXPECT_TRUE(is_empty(s.cell(1, 4)));
    EXPECT_TRUE(is_empty(s.cell(5000, 300))) << "beyond the used area";
    EXPECT_TRUE(is_empty(s.cell(0, 1)));
    EXPECT_TRUE(is_empty(s.cell(1, -3)));
  }
}

struct RawValueCase {
  std::string name;
  std::string cell_xml;  // the <c> of A1
  Value expected;
};

class RawCellValue : public ::testing::TestWithParam<RawValueCase> {};

TEST_P(RawCellValue, ReadsAsExpected) {
  TempDir folder;
  auto book = one_sheet("<row r=\"1\">" + GetParam().cell_xml + "</row>");
  book.styles = date_styles;
  book.shared_strings =
      "<si><t>plain</t></si>"
      "<si><r><rPr><b/></rPr><t>Rich </t></r><r><t xml:space=\"preserve\">text</t></r><rPh sb=\"0\" "
      "eb=\"1\"><t>ruby</t></rPh></si>"
      "<si><t xml:space=\"preserve\"> </t></si>"
      "<si><t>tab_x0009_and_x005F_x0041_</t></si>"
      "<si><t>&lt;&amp;&gt;</t></si>";
  const auto wb = open_raw(folder, book);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).cell(1, 1), GetParam().expected);
}

const Value empty{};
Value text(const char* t) { return Value{std::string(t)}; }
Value whole(std::int64_t n) { return Value{n}; }

INSTANTIATE_TEST_SUITE_P(
    Kinds, RawCellValue,
    ::testing::Values(
        RawValueCase{"whole", R"(<c r="A1"><v>42</v></c>)", whole(42)},
        RawValueCase{"whole_typed_n", R"(<c r="A1" t="n"><v>-3</v></c>)", whole(-3)},
        RawValueCase{"real_with_point", R"(<c r="A1"><v>30.0</v></c>)", Value{30.0}},
        RawValueCase{"real_with_exponent", R"(<c r="A1"><v>1E3</v></c>)", Value{1000.0}},
        RawValueCase{"real_lower_exponent", R"(<c r="A1"><v>2.5e-1</v></c>)", Value{0.25}},
        RawValueCase{"whole_beyond_int64", R"(<c r="A1"><v>123456789012345678901</v></c>)",
                     Value{123456789012345678901.0}},
        RawValueCase{"shared_string", R"(<c r="A1" t="s"><v>0</v></c>)", text("plain")},
        RawValueCase{"rich_text_runs_joined", R"(<c r="A1" t="s"><v>1</v></c>)", text("Rich text")},
        RawValueCase{"single_blank_kept", R"(<c r="A1" t="s"><v>2</v></c>)", text(" ")},
        RawValueCase{"escapes_decoded", R"(<c r="A1" t="s"><v>3</v></c>)", text("tab\tand_x0041_")},
        RawValueCase{"entities", R"(<c r="A1" t="s"><v>4</v></c>)", text("<&>")},
        RawValueCase{"shared_string_out_of_range", R"(<c r="A1" t="s"><v>99</v></c>)", empty},
        RawValueCase{"inline_string", R"(<c r="A1" t="inlineStr"><is><t>inline</t></is></c>)", text("inline")},
        RawValueCase{"inline_rich_text", R"(<c r="A1" t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r></is></c>)",
                     text("ab")},
        RawValueCase{"inline_blank", R"(<c r="A1" t="inlineStr"><is><t> </t></is></c>)", text(" ")},
        RawValueCase{"formula_string", R"(<c r="A1" t="str"><f>B1&amp;"x"</f><v>yx</v></c>)", text("yx")},
        RawValueCase{"formula_without_cached_value", R"(<c r="A1"><f>B1*2</f></c>)", empty},
        RawValueCase{"string_formula_without_cached_value", R"(<c r="A1" t="str"><f>B1</f></c>)", empty},
        RawValueCase{"formula_with_empty_value", R"(<c r="A1"><f>B1</f><v></v></c>)", empty},
        RawValueCase{"boolean_true", R"(<c r="A1" t="b"><v>1</v></c>)", text("TRUE")},
        RawValueCase{"boolean_false", R"(<c r="A1" t="b"><v>0</v></c>)", text("FALSE")},
        RawValueCase{"error", R"(<c r="A1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)", text("#DIV/0!")},
        RawValueCase{"error_na", R"(<c r="A1" t="e"><v>#N/A</v></c>)", text("#N/A")},
        RawValueCase{"iso_date", R"(<c r="A1" t="d"><v>2024-03-05T20:30:00</v></c>)",
                     Value{date_time(2024, 3, 5, 20, 30)}},
        RawValueCase{"iso_time_only_format", R"(<c r="A1" s="2" t="d"><v>2024-03-05T20:30:00</v></c>)",
                     Value{time_of_day(20, 30)}},
        // As the strict file format writes them: rounded to the millisecond as serials are.
        RawValueCase{"iso_date_time_rounded",
                     R"(<c r="A1" s="1" t="d"><v>2014-01-16T15:59:59.99999979045242400</v></c>)",
                     Value{date_time(2014, 1, 16, 16, 0)}},
        RawValueCase{"iso_date_time_rounds_into_the_next_day", R"(<c r="A1" t="d"><v>2014-01-16T23:59:59.9996</v></c>)",
                     Value{date_time(2014, 1, 17)}},
        RawValueCase{"iso_date_time_keeps_milliseconds", R"(<c r="A1" t="d"><v>2014-01-16T08:00:00.0004999</v></c>)",
                     Value{date_time(2014, 1, 16, 8)}},
        RawValueCase{"iso_time_without_date", R"(<c r="A1" s="2" t="d"><v>10:59:59.9999999999984025</v></c>)",
                     Value{time_of_day(11, 0)}},
        RawValueCase{"iso_time_with_milliseconds", R"(<c r="A1" s="5" t="d"><v>23:44:51.894</v></c>)",
                     Value{time_of_day(23, 44, 51, 894'000)}},
        RawValueCase{"iso_time_rounds_to_midnight", R"(<c r="A1" s="2" t="d"><v>23:59:59.9995</v></c>)",
                     Value{time_of_day(0, 0)}},
        RawValueCase{"iso_time_under_general_format", R"(<c r="A1" t="d"><v>20:30</v></c>)",
                     Value{time_of_day(20, 30)}},
        RawValueCase{"iso_duration_of_a_day", R"(<c r="A1" s="6" t="d"><v>PT24H0M0.000S</v></c>)",
                     Value{time_of_day(0, 0)}},
        RawValueCase{"iso_duration", R"(<c r="A1" s="6" t="d"><v>PT20H30M15.5S</v></c>)",
                     Value{time_of_day(20, 30, 15, 500'000)}},
        RawValueCase{"iso_duration_with_days", R"(<c r="A1" s="6" t="d"><v>P2DT6H</v></c>)", Value{time_of_day(6, 0)}},
        RawValueCase{"iso_duration_of_years_stays_text", R"(<c r="A1" s="6" t="d"><v>P1Y</v></c>)", text("P1Y")},
        RawValueCase{"custom_date_time_format", R"(<c r="A1" s="1"><v>45356.854166666664</v></c>)",
                     Value{date_time(2024, 3, 5, 20, 30)}},
        RawValueCase{"libreoffice_15_digit_time", R"(<c r="A1" s="2"><v>0.854166666666667</v></c>)",
                     Value{time_of_day(20, 30)}},
        RawValueCase{"time_of_a_date_serial", R"(<c r="A1" s="2"><v>45356.25</v></c>)", Value{time_of_day(6, 0)}},
        RawValueCase{"builtin_date", R"(<c r="A1" s="4"><v>45356</v></c>)", Value{date_time(2024, 3, 5)}},
        RawValueCase{"builtin_time", R"(<c r="A1" s="5"><v>0.5</v></c>)", Value{time_of_day(12, 0)}},
        RawValueCase{"quoted_d_is_no_date", R"(<c r="A1" s="3"><v>7</v></c>)", whole(7)},
        RawValueCase{"negative_serial_stays_number", R"(<c r="A1" s="4"><v>-1</v></c>)", whole(-1)},
        RawValueCase{"unknown_style_is_general", R"(<c r="A1" s="77"><v>5</v></c>)", whole(5)},
        RawValueCase{"unreadable_number_stays_text", R"(<c r="A1"><v>12abc</v></c>)", text("12abc")},
        RawValueCase{"no_value", R"(<c r="A1" s="1"/>)", empty}),
    [](const auto& info) { return info.param.name; });

TEST(CellValues, DateSystemsDecideTheEpoch) {
  struct Case {
    bool date1904;
    const char* serial;
    DateTime expected;
  };
  const Case cases[] = {
      {false, "1", date_time(1900, 1, 1)},
      {false, "59", date_time(1900, 2, 28)},
      {false, "60", date_time(1900, 2, 28)},
      {false, "61", date_time(1900, 3, 1)},
      {false, "45356.5", date_time(2024, 3, 5, 12)},
      {true, "0", date_time(1904, 1, 1)},
      {true, "1", date_time(1904, 1, 2)},
      {true, "43894.5", date_time(2024, 3, 5, 12)},
  };
  for (const auto& c : cases) {
    TempDir folder;
    auto book = one_sheet(std::string("<row r=\"1\"><c r=\"A1\" s=\"4\"><v>") + c.serial + "</v></c></row>");
    book.styles = date_styles;
    if (c.date1904) book.workbook_children = "<workbookPr date1904=\"1\"/>";
    const auto wb = open_raw(folder, book);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->sheet_at(0).cell(1, 1), Value{c.expected}) << c.serial << (c.date1904 ? " (1904)" : " (1900)");
  }
}

TEST(CellValues, CellsAndRowsWithoutReferenceFollowThePreviousOne) {
  TempDir folder;
  const auto wb = open_raw(folder, one_sheet(R"(<row r="2"><c r="B2"><v>1</v></c><c><v>2</v></c></row>)"
                                             R"(<row><c><v>3</v></c><c r="E3"><v>4</v></c><c><v>5</v></c></row>)"));
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  EXPECT_EQ(s.cell(2, 2), whole(1));
  EXPECT_EQ(s.cell(2, 3), whole(2));
  EXPECT_EQ(s.cell(3, 1), whole(3));
  EXPECT_EQ(s.cell(3, 5), whole(4));
  EXPECT_EQ(s.cell(3, 6), whole(5));
  EXPECT_EQ(s.last_row(), 3);
}

TEST(CellValues, PrefixedElementNamesAreRead) {
  TempDir folder;
  auto package = one_sheet("").package();
  package.set("xl/worksheets/sheet1.xml",
              R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
              R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>prefixed</x:t></x:is></x:c></x:row>)"
              R"(</x:sheetData></x:worksheet>)");
  package.write(folder / "p.xlsx");
  const auto wb = open_ok(folder / "p.xlsx");
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).cell(1, 1), text("prefixed"));
}

}  // namespace
}  // namespace spotplan::testing
