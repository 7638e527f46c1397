// Fill colours of cells in every form a workbook gives them.
#include <xlsxwriter.h>

#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

const std::string office_theme = R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T">
<a:themeElements><a:clrScheme name="Office">
<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>
<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>
<a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2>
<a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>
<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="123456"/></a:accent6>
<a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink>
</a:clrScheme></a:themeElements></a:theme>)";

// Fill i is used by cell format i.
const std::vector<std::pair<std::string, std::string>> fill_cases = {
    {R"(<fill><patternFill patternType="none"/></fill>)", "00000000"},
    {R"(<fill><patternFill patternType="gray125"/></fill>)", "FF000000"},
    {R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/><bgColor indexed="64"/></patternFill></fill>)",
     "FFFF0000"},
    {R"(<fill><patternFill patternType="solid"><fgColor rgb="00ff00"/></patternFill></fill>)", "FF00FF00"},
    {R"(<fill><patternFill patternType="solid"><fgColor rgb="80abcdef"/></patternFill></fill>)", "FFABCDEF"},
    {R"(<fill><patternFill patternType="solid"><fgColor indexed="10"/></patternFill></fill>)", "FFFF0000"},
    {R"(<fill><patternFill patternType="solid"><fgColor theme="4" tint="0.3999755851924192"/></patternFill></fill>)",
     "FF95B3D7"},
    {R"(<fill><patternFill patternType="solid"><fgColor theme="0" tint="-0.249977111117893"/></patternFill></fill>)",
     "FFBFBFBF"},
    {R"(<fill><patternFill patternType="solid"><fgColor indexed="64"/></patternFill></fill>)", "FF000000"},
    {R"(<fill><patternFill><fgColor rgb="FFFF0000"/></patternFill></fill>)", "00000000"},
    {R"(<fill><gradientFill degree="90"><stop position="0"><color theme="0"/></stop></gradientFill></fill>)",
     "00000000"},
    {R"(<fill><patternFill patternType="solid"><fgColor auto="1"/></patternFill></fill>)", "FF000000"},
    {R"(<fill><patternFill patternType="solid"/></fill>)", "FF000000"},
    {R"(<fill><patternFill patternType="darkGrid"><fgColor theme="9"/><bgColor theme="4"/></patternFill></fill>)",
     "FF123456"},
    {R"(<fill><patternFill patternType="solid"><fgColor theme="1" tint="0.499984740745262"/></patternFill></fill>)",
     "FF7F7F7F"},
    {R"(<fill><patternFill patternType="solid"><fgColor indexed="65"/></patternFill></fill>)", "FFFFFFFF"},
    {R"(<fill><patternFill patternType="solid"><fgColor theme="12"/></patternFill></fill>)", "00000000"},
    {R"(<fill><patternFill patternType="solid"><fgColor rgb="00FF0000"/></patternFill></fill>)", "FFFF0000"},
};

std::string styles_with_fills(const std::string& colors = "") {
  std::string fills, xfs;
  for (std::size_t i = 0; i < fill_cases.size(); ++i) {
    fills += fill_cases[i].first;
    xfs += "<xf numFmtId=\"0\" fillId=\"" + std::to_string(i) + "\"/>";
  }
  return R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fills>)" + fills +
         "</fills><cellXfs>" + xfs + "</cellXfs>" + colors + "</styleSheet>";
}

TEST(Fills, EveryFormOfPatternForeground) {
  TempDir folder;
  // One row per fill, the cell in column A.
  std::string rows;
  for (std::size_t i = 0; i < fill_cases.size(); ++i) {
    const auto n = std::to_string(i + 1);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"" + std::to_string(i) + "\"/></row>";
  }
  auto book = one_sheet(rows);
  book.styles = styles_with_fills();
  book.theme = office_theme;
  const auto wb = open_raw(folder, book);
  ASSERT_TRUE(wb);
  for (std::size_t i = 0; i < fill_cases.size(); ++i) {
    EXPECT_EQ(wb->sheet_at(0).fill_argb(static_cast<int>(i) + 1, 1), fill_cases[i].second) << fill_cases[i].first;
  }
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 2), "00000000") << "no cell, no column style";
  EXPECT_EQ(wb->sheet_at(0).fill_argb(500, 500), "00000000");
}

// One desktop application writes its palette with the alpha 00 and another in lower case:
// a pattern fill is opaque all the same, and fill_argb is upper case.
TEST(Fills, WorkbookPaletteReplacesTheStandardOne) {
  TempDir folder;
  std::string palette = "<colors><indexedColors>";
  for (int i = 0; i < 64; ++i) {
    palette += i == 10  ? R"(<rgbColor rgb="000a0b0c"/>)"
               : i == 2 ? R"(<rgbColor rgb="00000000"/>)"
                        : R"(<rgbColor rgb="FF000000"/>)";
  }
  palette += "</indexedColors></colors>";
  // Styles 5 and 8 are indexed 10 and 64; one more is indexed 2, black with the alpha 00.
  const auto extra = std::to_string(fill_cases.size());
  auto book = one_sheet(R"(<row r="1"><c r="A1" s="5"/><c r="B1" s="8"/><c r="C1" s=")" + extra + R"("/></row>)");
  book.styles = styles_with_fills(palette);
  book.styles.insert(book.styles.find("</fills>"),
                     R"(<fill><patternFill patternType="solid"><fgColor indexed="2"/></patternFill></fill>)");
  book.styles.insert(book.styles.find("</cellXfs>"), R"(<xf numFmtId="0" fillId=")" + extra + R"("/>)");
  const auto wb = open_raw(folder, book);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 1), "FF0A0B0C");
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 2), "FF000000") << "64 stays the system foreground";
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 3), "FF000000") << "black is no missing fill";
}

TEST(Fills, ThemeColoursWithoutThemePartUseTheDefaultScheme) {
  TempDir folder;
  auto book = one_sheet(R"(<row r="1"><c r="A1" s="6"/><c r="B1" s="13"/></row>)");
  book.styles = styles_with_fills();
  const auto wb = open_raw(folder, book);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 1), "FF95B3D7");
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 2), "FFF79646") << "the default accent6";
}

TEST(Fills, CellsWithoutRecordShowTheirRowOrColumnStyle) {
  TempDir folder;
  auto book = RawWorkbook{{{"Sheet1", R"(<cols><col min="3" max="4" width="9" style="3" customWidth="1"/></cols>)"
                                      R"(<sheetData><row r="1" s="2" customFormat="1"><c r="A1" s="5"/></row>)"
                                      R"(<row r="2" s="2"><c r="A2"/></row></sheetData>)"}},
                          {},
                          styles_with_fills(),
                          {},
                          {}};
  const auto wb = open_raw(folder, book);
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  EXPECT_EQ(s.fill_argb(1, 1), "FFFF0000") << "the cell's own style";
  EXPECT_EQ(s.fill_argb(1, 3), "FFFF0000") << "the row style wins with customFormat";
  EXPECT_EQ(s.fill_argb(2, 3), "FF00FF00") << "the column style without customFormat";
  EXPECT_EQ(s.fill_argb(2, 1), "00000000") << "a cell record without s has the default style";
  EXPECT_EQ(s.fill_argb(9, 4), "FF00FF00");
  EXPECT_EQ(s.fill_argb(9, 5), "00000000");
}

TEST(Fills, LibxlsxwriterBackgroundColour) {
  TempDir folder;
  const auto path = folder / "fills.xlsx";
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* red = workbook_add_format(book);
  format_set_bg_color(red, 0xFF0000);
  lxw_format* yellow_hatch = workbook_add_format(book);
  format_set_pattern(yellow_hatch, LXW_PATTERN_DARK_GRID);
  format_set_fg_color(yellow_hatch, 0xFFFF00);
  worksheet_write_string(sheet, 0, 0, "avoid", red);
  worksheet_write_blank(sheet, 0, 1, red);
  worksheet_write_blank(sheet, 0, 2, yellow_hatch);
  worksheet_write_number(sheet, 0, 3, 1, nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  const auto wb = open_ok(path);
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  EXPECT_EQ(s.fill_argb(1, 1), "FFFF0000");
  EXPECT_EQ(s.fill_argb(1, 2), "FFFF0000");
  EXPECT_EQ(s.fill_argb(1, 3), "FFFFFF00");
  EXPECT_EQ(s.fill_argb(1, 4), "00000000");
}

}  // namespace
}  // namespace spotplan::testing
