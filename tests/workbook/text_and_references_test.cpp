// Cell references, _xHHHH_ escapes, relationship targets and moved formulas.
#include <gtest/gtest.h>

#include "workbook/cell_ref.h"
#include "workbook/formula_shift.h"
#include "workbook/ooxml_text.h"
#include "workbook/relationships.h"

namespace spotplan::workbook {
namespace {

TEST(CellReferences, ParseAndPrint) {
  EXPECT_EQ(parse_cell_ref("A1")->col, 1);
  EXPECT_EQ(parse_cell_ref("XFD1048576")->row, max_rows);
  EXPECT_EQ(parse_cell_ref("xfd1")->col, max_columns);
  EXPECT_EQ(parse_cell_ref("AB12")->col, 28);
  for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "ABCD1", "A1B", "$A$1", "A-1", " A1"}) {
    EXPECT_FALSE(parse_cell_ref(bad)) << bad;
  }
  for (int col : {1, 26, 27, 52, 702, 703, 16384}) EXPECT_EQ(parse_column_letters(column_letters(col)), col);
  EXPECT_EQ(cell_ref_text(14, 5), "E14");
}

TEST(OoxmlText, Escapes) {
  EXPECT_EQ(decode_ooxml_escapes("a_x000D__x000A_b"), "a\r\nb");
  EXPECT_EQ(decode_ooxml_escapes("_x005F_x0041_"), "_x0041_");
  EXPECT_EQ(decode_ooxml_escapes("_xD83D__xDE00_"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(decode_ooxml_escapes("_x00e9_"), "\xC3\xA9");
  EXPECT_EQ(decode_ooxml_escapes("_x12_ and _xZZZZ_"), "_x12_ and _xZZZZ_");
  EXPECT_EQ(encode_ooxml_text("a\x01"
                              "b\tc\nd\re"),
            "a_x0001_b\tc\nd_x000D_e");
  EXPECT_EQ(encode_ooxml_text("_x0041_ and _x"), "_x005F_x0041_ and _x");
  EXPECT_EQ(encode_ooxml_text("bad \xFF byte"), "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(encode_ooxml_text("K\xC3\xB6ln"), "K\xC3\xB6ln");
  for (const std::string text : {"plain", "ctrl\x02", "_x0041_", "tab\t", "\xE2\x82\xAC"}) {
    EXPECT_EQ(decode_ooxml_escapes(encode_ooxml_text(text)), text) << text;
  }
  EXPECT_TRUE(needs_space_preserve(" lead"));
  EXPECT_TRUE(needs_space_preserve("trail\n"));
  EXPECT_FALSE(needs_space_preserve("in side"));
}

TEST(Relationships, TargetsResolveInsideThePackage) {
  EXPECT_EQ(resolve_target("xl/workbook.xml", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(resolve_target("xl/workbook.xml", "/xl/worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(resolve_target("xl/worksheets/sheet1.xml", "../drawings/d1.xml"), "xl/drawings/d1.xml");
  EXPECT_EQ(resolve_target("xl/workbook.xml", "./sheets/My%20Sheet.xml"), "xl/sheets/My Sheet.xml");
  EXPECT_EQ(resolve_target("", "xl/workbook.xml"), "xl/workbook.xml");
  EXPECT_FALSE(resolve_target("xl/workbook.xml", "../../secret.xml"));
  EXPECT_FALSE(resolve_target("xl/workbook.xml", "/../x.xml"));
  EXPECT_EQ(relationships_part_of("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(relationships_part_of(""), "_rels/.rels");
}

TEST(FormulaShift, MovesRelativeReferencesOnly) {
  struct Case {
    const char* formula;
    int rows;
    int cols;
    const char* expected;
  };
  const Case cases[] = {
      {"A1*2", 1, 0, "A2*2"},
      {"SUM(B2:B10)", 2, 1, "SUM(C4:C12)"},
      {"$A$1+A$1+$A1", 3, 3, "$A$1+D$1+$A4"},
      {"Sheet2!C3", 1, 1, "Sheet2!D4"},
      {"'My Sheet'!C3&\"A1\"", 1, 0, "'My Sheet'!C4&\"A1\""},
      {"LOG10(A1)+ATAN2(B1,C1)", 1, 0, "LOG10(A2)+ATAN2(B2,C2)"},
      {"SUM(A:A)+SUM(2:3)", 1, 1, "SUM(B:B)+SUM(3:4)"},
      {"1.5E+3*A1", 0, 1, "1.5E+3*B1"},
      {"Table1[[#This Row],[A1]]", 5, 5, "Table1[[#This Row],[A1]]"},
      {"A1-1", -1, 0, "#REF!-1"},
      {"Q1!A1", 1, 0, "Q1!A2"},
      {"IF(TRUE,\"x\",\"\"\"B2\"\"\")", 1, 1, "IF(TRUE,\"x\",\"\"\"B2\"\"\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(shift_formula(c.formula, c.rows, c.cols), c.expected) << c.formula;
}

}  // namespace
}  // namespace spotplan::workbook
