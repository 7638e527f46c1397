// Setting cells and saving: values and styles, rows and cells in order, formulas kept,
// shared formulas taken apart, fresh calculation, atomic saves and untouched parts.
#include <sys/stat.h>
#include <xlsxwriter.h>

#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

using workbook::Mode;
using workbook::save_workbook;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A small plan: header row, show rows with filled day cells, a total formula, a second sheet.
void write_plan(const std::filesystem::path& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* plan = workbook_add_worksheet(book, "Plan");
  lxw_worksheet* other = workbook_add_worksheet(book, "Other");
  lxw_format* red = workbook_add_format(book);
  format_set_bg_color(red, 0xFF0000);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  worksheet_write_string(plan, 0, 0, "Show", bold);
  worksheet_write_string(plan, 0, 1, "Day 1", bold);
  worksheet_write_string(plan, 0, 2, "Day 2", bold);
  worksheet_write_string(plan, 1, 0, "News", nullptr);
  worksheet_write_string(plan, 1, 1, "S1", red);
  worksheet_write_blank(plan, 1, 2, red);
  worksheet_write_string(plan, 3, 0, "Movie", nullptr);
  worksheet_write_number(plan, 3, 3, 4, nullptr);
  worksheet_write_formula_num(plan, 5, 3, "=SUM(D1:D5)", nullptr, 4);
  worksheet_write_string(other, 0, 0, "untouched", nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

std::vector<RawEntry> without(std::vector<RawEntry> entries, const std::vector<std::string>& names) {
  std::erase_if(entries,
                [&](const RawEntry& e) { return std::find(names.begin(), names.end(), e.name) != names.end(); });
  return entries;
}

TEST(Write, TextsLandInTheCellsAndEverythingElseStays) {
  TempDir folder;
  const auto blank = folder / "plan.xlsx";
  const auto out = folder / "plan_out.xlsx";
  write_plan(blank);
  std::filesystem::copy_file(blank, out);
  {
    const auto wb = open_ok(out, Mode::keep_formulas);
    ASSERT_TRUE(wb);
    auto& plan = *wb->sheet_by_name("Plan");
    plan.set_text(2, 2, "S2");       // styled text cell
    plan.set_text(2, 3, "S1");       // styled blank cell
    plan.set_text(2, 5, "new");      // new cell at the end of a row
    plan.set_text(3, 2, "between");  // new row between rows
    plan.set_text(4, 1, "");         // empty text on a text cell
    plan.set_text(8, 2, "");         // empty text where nothing is
    EXPECT_TRUE(is_text_equal(plan.cell(2, 2), "S2")) << "reads see the writes";
    EXPECT_TRUE(is_empty(plan.cell(4, 1)));
    const auto saved = save_workbook(*wb, out);
    ASSERT_TRUE(saved) << saved.error;
  }
  const auto wb = open_ok(out);
  ASSERT_TRUE(wb);
  auto& plan = *wb->sheet_by_name("Plan");
  EXPECT_TRUE(is_text_equal(plan.cell(2, 2), "S2"));
  EXPECT_TRUE(is_text_equal(plan.cell(2, 3), "S1"));
  EXPECT_TRUE(is_text_equal(plan.cell(2, 5), "new"));
  EXPECT_TRUE(is_text_equal(plan.cell(3, 2), "between"));
  EXPECT_TRUE(is_empty(plan.cell(4, 1)));
  EXPECT_TRUE(is_text_equal(plan.cell(1, 1), "Show"));
  EXPECT_EQ(plan.cell(4, 4), Value{std::int64_t{4}});
  EXPECT_EQ(plan.fill_argb(2, 2), "FFFF0000") << "the fill stays";
  EXPECT_EQ(plan.fill_argb(2, 3), "FFFF0000");
  EXPECT_EQ(plan.last_row(), 6);
  EXPECT_TRUE(is_empty(plan.cell(6, 4))) << "the formula's cached result was dropped";
  EXPECT_TRUE(is_text_equal(wb->sheet_by_name("Other")->cell(1, 1), "untouched"));

  const auto sheet_xml = entry_text(out, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(sheet_xml, "<f>SUM(D1:D5)</f>")) << sheet_xml;
  EXPECT_TRUE(contains(sheet_xml, R"(<row r="3"><c r="B3" t="inlineStr"><is><t>between</t></is></c></row>)"))
      << sheet_xml;
  EXPECT_LT(sheet_xml.find("r=\"B2\""), sheet_xml.find("r=\"E2\""));
  EXPECT_LT(sheet_xml.find("<row r=\"2\""), sheet_xml.find("<row r=\"3\""));
  EXPECT_LT(sheet_xml.find("<row r=\"3\""), sheet_xml.find("<row r=\"4\""));
  EXPECT_TRUE(contains(sheet_xml, "<dimension ref=\"A1:E6\"/>")) << sheet_xml;
  EXPECT_TRUE(contains(entry_text(out, "xl/workbook.xml"), "fullCalcOnLoad=\"1\""));
  // The fidelity rule: every other entry keeps its compressed bytes, in the same order.
  EXPECT_EQ(without(raw_entries(out), {"xl/worksheets/sheet1.xml", "xl/workbook.xml"}),
            without(raw_entries(blank), {"xl/worksheets/sheet1.xml", "xl/workbook.xml"}));
  EXPECT_EQ(raw_entries(out).size(), raw_entries(blank).size());
}

TEST(Write, SaveWithoutEditsGivesTheSameBytes) {
  TempDir folder;
  const auto blank = folder / "plan.xlsx";
  write_plan(blank);
  const auto wb = open_ok(blank, Mode::keep_formulas);
  ASSERT_TRUE(wb);
  const auto saved = save_workbook(*wb, folder / "copy.xlsx");
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_EQ(read_file(folder / "copy.xlsx"), read_file(blank));
}

TEST(Write, SaveToAnotherFileLeavesTheSourceAlone) {
  TempDir folder;
  const auto blank = folder / "plan.xlsx";
  write_plan(blank);
  const auto before = read_file(blank);
  const auto wb = open_ok(blank, Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(1, 1, "changed");
  ASSERT_TRUE(save_workbook(*wb, folder / "out.xlsx"));
  ASSERT_TRUE(save_workbook(*wb, folder / "out.xlsx")) << "a second save works too";
  EXPECT_EQ(read_file(blank), before);
  const auto reread = open_ok(folder / "out.xlsx");
  ASSERT_TRUE(reread);
  EXPECT_TRUE(is_text_equal(reread->sheet_at(0).cell(1, 1), "changed"));
}

TEST(Write, NewCellsTakeTheRowStyleWithCustomFormatElseTheColumnStyle) {
  TempDir folder;
  const std::string styles =
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fills>)"
      R"(<fill><patternFill/></fill><fill><patternFill/></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="FF112233"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="FF445566"/></patternFill></fill>)"
      R"(</fills><cellXfs><xf fillId="0"/><xf fillId="2"/><xf fillId="3"/></cellXfs></styleSheet>)";
  RawWorkbook book{{{"Sheet1", R"(<cols><col min="2" max="2" style="2"/></cols><sheetData>)"
                               R"(<row r="1" s="1" customFormat="1"><c r="A1"><v>1</v></c></row>)"
                               R"(<row r="2" s="1"><c r="A2"><v>1</v></c></row></sheetData>)"}},
                   {},
                   styles,
                   {},
                   {}};
  const auto wb = open_raw(folder, book, Mode::keep_formulas);
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  s.set_text(1, 2, "row style");
  s.set_text(2, 2, "column style");
  s.set_text(3, 3, "plain");
  ASSERT_TRUE(save_workbook(*wb, folder / "out.xlsx"));
  const auto xml = entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<c r="B1" s="1" t="inlineStr">)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="B2" s="2" t="inlineStr">)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="C3" t="inlineStr">)")) << xml;
  const auto reread = open_ok(folder / "out.xlsx");
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->sheet_at(0).fill_argb(1, 2), "FF112233");
  EXPECT_EQ(reread->sheet_at(0).fill_argb(2, 2), "FF445566");
}

TEST(Write, TextsWithControlCharactersAndBlanksReadBack) {
  TempDir folder;
  const auto wb = open_raw(folder, one_sheet(""), Mode::keep_formulas);
  ASSERT_TRUE(wb);
  const std::vector<std::string> texts = {" lead", "trail ", "bell\x07", "_x0041_", "<&>\"'", "K\xC3\xB6ln", " "};
  for (std::size_t i = 0; i < texts.size(); ++i) wb->sheet_at(0).set_text(static_cast<int>(i) + 1, 1, texts[i]);
  ASSERT_TRUE(save_workbook(*wb, folder / "out.xlsx"));
  const auto xml = entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<t xml:space="preserve"> lead</t>)")) << xml;
  EXPECT_TRUE(contains(xml, "bell_x0007_")) << xml;
  const auto reread = open_ok(folder / "out.xlsx");
  ASSERT_TRUE(reread);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_TRUE(is_text_equal(reread->sheet_at(0).cell(static_cast<int>(i) + 1, 1), texts[i])) << texts[i];
  }
}

// A sheet with a shared formula in B1:B3 (master B1), a plain formula in C1 and a
// calculation chain that names them.
RawPackage formula_package() {
  auto book =
      one_sheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c>)"
                R"(<c r="C1" t="str"><f>"x"&amp;A1</f><v>x1</v></c></row>)"
                R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>4</v></c></row>)"
                R"(<row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>6</v></c></row>)");
  auto package = book.package();
  package.set("xl/calcChain.xml", R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                  R"(<c r="B1" i="1"/><c r="B2"/><c r="B3"/><c r="C1"/></calcChain>)");
  package.set(
      "xl/_rels/workbook.xml.rels",
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)"
      R"(</Relationships>)");
  package.set(
      "[Content_Types].xml",
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)"
      R"(</Types>)");
  package.set("docProps/custom.xml", "<Properties>anything this layer does not understand</Properties>");
  // Stored, not deflated: a save that recompressed untouched entries would change it.
  package.store("xl/media/image1.png", std::string(3000, 'x') + "\x89PNG");
  return package;
}

TEST(Write, FormulaCellsAreKnownInBothModesUntilALabelReplacesThem) {
  TempDir folder;
  formula_package().write(folder / "f.xlsx");
  for (const Mode mode : {Mode::cached_values, Mode::keep_formulas}) {
    const auto wb = open_ok(folder / "f.xlsx", mode);
    ASSERT_TRUE(wb);
    const workbook::Sheet& sheet = wb->sheet_at(0);
    EXPECT_TRUE(sheet.has_formula(1, 2)) << "shared formula master";
    EXPECT_TRUE(sheet.has_formula(3, 2)) << "shared formula member, an <f> without text";
    EXPECT_TRUE(sheet.has_formula(1, 3)) << "plain formula";
    EXPECT_FALSE(sheet.has_formula(1, 1)) << "a value";
    EXPECT_FALSE(sheet.has_formula(2, 3)) << "no cell";
  }
  const auto wb = open_ok(folder / "f.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(1, 3, "label");
  wb->sheet_at(0).set_text(2, 2, "");
  EXPECT_FALSE(wb->sheet_at(0).has_formula(1, 3));
  EXPECT_FALSE(wb->sheet_at(0).has_formula(2, 2));
  EXPECT_TRUE(wb->sheet_at(0).has_formula(3, 2));
}

TEST(Write, OverwritingASharedFormulaMasterGivesTheOthersTheirOwnFormulas) {
  TempDir folder;
  formula_package().write(folder / "f.xlsx");
  const auto wb = open_ok(folder / "f.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).cell(2, 2), Value{std::int64_t{4}}) << "cached value in formula-keeping mode";
  wb->sheet_at(0).set_text(1, 2, "S1");
  ASSERT_TRUE(save_workbook(*wb, folder / "out.xlsx"));
  const auto out = folder / "out.xlsx";
  const auto xml = entry_text(out, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<c r="B1" t="inlineStr"><is><t>S1</t></is></c>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="B2"><f>A2*2</f></c>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="B3"><f>A3*2</f></c>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="C1"><f>"x"&amp;A1</f></c>)")) << "formula kept, cached value dropped: " << xml;
  EXPECT_FALSE(contains(xml, "t=\"shared\"")) << xml;
  // The calculation chain goes, with its relationship and content type.
  EXPECT_EQ(entry_text(out, "xl/calcChain.xml"), "(missing)");
  EXPECT_FALSE(contains(entry_text(out, "xl/_rels/workbook.xml.rels"), "calcChain"));
  EXPECT_TRUE(contains(entry_text(out, "xl/_rels/workbook.xml.rels"), "worksheets/sheet1.xml"));
  EXPECT_FALSE(contains(entry_text(out, "[Content_Types].xml"), "calcChain"));
  EXPECT_TRUE(contains(entry_text(out, "[Content_Types].xml"), "Extension=\"rels\""));
  EXPECT_TRUE(contains(entry_text(out, "xl/workbook.xml"), "<calcPr fullCalcOnLoad=\"1\"/></workbook>"));
  const std::vector<std::string> changed = {"xl/worksheets/sheet1.xml", "xl/workbook.xml", "xl/calcChain.xml",
                                            "xl/_rels/workbook.xml.rels", "[Content_Types].xml"};
  EXPECT_EQ(without(raw_entries(out), changed), without(raw_entries(folder / "f.xlsx"), changed));
  EXPECT_EQ(entry_text(out, "docProps/custom.xml"), "<Properties>anything this layer does not understand</Properties>");
}

// A formula that the writer keeps (a preselection by formula) keeps its stored result, even
// in a row written afresh; the others lose theirs, and a member of a shared group whose
// master was overwritten gets its own formula whether kept or not.
TEST(Write, KeptFormulasKeepTheirStoredResults) {
  TempDir folder;
  formula_package().write(folder / "f.xlsx");
  const auto wb = open_ok(folder / "f.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  workbook::Sheet& sheet = wb->sheet_at(0);
  sheet.keep_formula_result(1, 3);
  sheet.keep_formula_result(2, 2);
  sheet.set_text(1, 2, "S1");
  sheet.set_text(1, 1, "A");
  ASSERT_TRUE(save_workbook(*wb, folder / "out.xlsx"));
  const auto xml = entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<c r="C1" t="str"><f>"x"&amp;A1</f><v>x1</v></c>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="B2"><f>A2*2</f><v>4</v></c>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="B3"><f>A3*2</f></c>)")) << xml;
  const auto out = open_ok(folder / "out.xlsx");
  ASSERT_TRUE(out);
  EXPECT_TRUE(is_text_equal(out->sheet_at(0).cell(1, 3), "x1"));
  EXPECT_TRUE(out->sheet_at(0).has_formula(1, 3));
}

TEST(Write, OverwritingASharedFormulaMemberKeepsTheGroup) {
  TempDir folder;
  formula_package().write(folder / "f.xlsx");
  const auto wb = open_ok(folder / "f.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(2, 2, "");
  ASSERT_TRUE(save_workbook(*wb, folder / "out.xlsx"));
  const auto xml = entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f></c>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="B2"/>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<c r="B3"><f t="shared" si="0"/></c>)")) << xml;
}

TEST(Write, CalcPropertiesAreUpdatedInPlace) {
  TempDir folder;
  auto book = one_sheet("");
  book.workbook_children = R"(<workbookPr/>)";
  auto package = book.package();
  package.set(
      "xl/workbook.xml",
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="191029" fullCalcOnLoad="0"/>)"
      R"(<extLst><ext uri="x"/></extLst></workbook>)");
  package.write(folder / "c.xlsx");
  const auto wb = open_ok(folder / "c.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(1, 1, "x");
  ASSERT_TRUE(save_workbook(*wb, folder / "c.xlsx"));
  EXPECT_TRUE(contains(entry_text(folder / "c.xlsx", "xl/workbook.xml"),
                       R"(<calcPr calcId="191029" fullCalcOnLoad="1"/><extLst>)"));
}

TEST(Write, FailedSaveLeavesTheTargetAndNoTemporaryFile) {
  TempDir folder;
  write_plan(folder / "plan.xlsx");
  const auto wb = open_ok(folder / "plan.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(1, 1, "x");
  // A folder in the way: the rename over it fails.
  std::filesystem::create_directories(folder / "out.xlsx" / "inside");
  const auto saved = save_workbook(*wb, folder / "out.xlsx");
  EXPECT_FALSE(saved);
  EXPECT_TRUE(saved.error.starts_with((folder / "out.xlsx").string() + ": cannot save: cannot rename ")) << saved.error;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "out.xlsx" / "inside"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"out.xlsx", "plan.xlsx"}));

  const auto missing = save_workbook(*wb, folder / "no" / "such" / "out.xlsx");
  EXPECT_EQ(missing.error, (folder / "no" / "such" / "out.xlsx").string() +
                               ": cannot save: cannot create a temporary file in " + (folder / "no" / "such").string() +
                               ": No such file or directory");
}

TEST(Write, SavingKeepsThePermissionsOfTheTarget) {
  TempDir folder;
  write_plan(folder / "plan.xlsx");
  ::chmod((folder / "plan.xlsx").c_str(), 0640);
  const auto wb = open_ok(folder / "plan.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(1, 1, "x");
  ASSERT_TRUE(save_workbook(*wb, folder / "plan.xlsx"));
  struct stat info {};
  ASSERT_EQ(::stat((folder / "plan.xlsx").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(Write, WorkbooksOpenedForCachedValuesAreNotSaved) {
  TempDir folder;
  write_plan(folder / "plan.xlsx");
  const auto wb = open_ok(folder / "plan.xlsx", Mode::cached_values);
  ASSERT_TRUE(wb);
  const auto saved = save_workbook(*wb, folder / "out.xlsx");
  EXPECT_EQ(saved.error,
            (folder / "out.xlsx").string() + ": cannot save: the workbook was opened for reading cached values only");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.xlsx"));
}

TEST(Write, PrefixedWorksheetsGetPrefixedElements) {
  TempDir folder;
  auto package = one_sheet("").package();
  package.set("xl/worksheets/sheet1.xml",
              R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
              R"(<x:row r="2"><x:c r="B2"><x:v>1</x:v></x:c></x:row></x:sheetData></x:worksheet>)");
  package.write(folder / "p.xlsx");
  const auto wb = open_ok(folder / "p.xlsx", Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(2, 1, "a");
  wb->sheet_at(0).set_text(1, 1, "b");
  ASSERT_TRUE(save_workbook(*wb, folder / "p.xlsx"));
  const auto xml = entry_text(folder / "p.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>b</x:t></x:is></x:c></x:row>)"))
      << xml;
  EXPECT_TRUE(contains(xml, R"(<x:row r="2"><x:c r="A2" t="inlineStr"><x:is><x:t>a</x:t></x:is></x:c><x:c r="B2">)"))
      << xml;
}

}  // namespace
}  // namespace spotplan::testing

namespace spotplan::testing {
namespace {

TEST(Write, TheCalculationChainStaysWhileNoFormulaIsOverwritten) {
  TempDir folder;
  formula_package().write(folder / "f.xlsx");
  const auto wb = open_ok(folder / "f.xlsx", workbook::Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(1, 1, "not a formula");
  wb->sheet_at(0).set_text(9, 9, "");  // no cell there: nothing to write
  ASSERT_TRUE(workbook::save_workbook(*wb, folder / "out.xlsx"));
  const std::vector<std::string> changed = {"xl/worksheets/sheet1.xml", "xl/workbook.xml"};
  EXPECT_EQ(without(raw_entries(folder / "out.xlsx"), changed), without(raw_entries(folder / "f.xlsx"), changed));
  EXPECT_FALSE(contains(entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml"), "I9"));
}

TEST(Write, OnlyEmptyTextsWhereNothingIsWriteNothing) {
  TempDir folder;
  formula_package().write(folder / "f.xlsx");
  const auto wb = open_ok(folder / "f.xlsx", workbook::Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(5, 5, "");
  wb->sheet_at(0).set_text(1, 9, "");
  ASSERT_TRUE(workbook::save_workbook(*wb, folder / "out.xlsx"));
  EXPECT_EQ(read_file(folder / "out.xlsx"), read_file(folder / "f.xlsx"));
}

TEST(Write, OverwritingAPlainFormulaRemovesIt) {
  TempDir folder;
  formula_package().write(folder / "f.xlsx");
  const auto wb = open_ok(folder / "f.xlsx", workbook::Mode::keep_formulas);
  ASSERT_TRUE(wb);
  wb->sheet_at(0).set_text(1, 3, "plain");
  ASSERT_TRUE(workbook::save_workbook(*wb, folder / "out.xlsx"));
  const auto xml = entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<c r="C1" t="inlineStr"><is><t>plain</t></is></c>)")) << xml;
  EXPECT_TRUE(contains(xml, R"(<f t="shared" ref="B1:B3" si="0">A1*2</f>)")) << "the other formulas stay: " << xml;
}

TEST(Write, RowsAndCellsWithoutReferencesGetThemBeforeCellsAreAdded) {
  TempDir folder;
  const auto wb = open_raw(folder, one_sheet(R"(<row><c><v>1</v></c><c><v>3</v></c></row><row><c><v>5</v></c></row>)"),
                           workbook::Mode::keep_formulas);
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  s.set_text(1, 2, "b");
  s.set_text(2, 3, "c");
  s.set_text(7, 1, "far");
  EXPECT_EQ(s.last_row(), 7);
  EXPECT_TRUE(is_text_equal(s.cell(7, 1), "far"));
  ASSERT_TRUE(workbook::save_workbook(*wb, folder / "out.xlsx"));
  const auto reread = open_ok(folder / "out.xlsx");
  ASSERT_TRUE(reread);
  auto& r = reread->sheet_at(0);
  EXPECT_EQ(r.cell(1, 1), Value{std::int64_t{1}});
  EXPECT_TRUE(is_text_equal(r.cell(1, 2), "b")) << "the second cell of row 1 was overwritten";
  EXPECT_EQ(r.cell(2, 1), Value{std::int64_t{5}});
  EXPECT_TRUE(is_text_equal(r.cell(2, 3), "c"));
  EXPECT_TRUE(is_text_equal(r.cell(7, 1), "far"));
  const auto xml = entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(xml, R"(<row r="2"><c r="A2"><v>5</v></c><c r="C2" t="inlineStr">)")) << xml;
}

TEST(Write, InlineStringsOfLibxlsxwriterConstantMemoryMode) {
  TempDir folder;
  const auto path = folder / "inline.xlsx";
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  worksheet_write_string(sheet, 0, 0, "inline text", nullptr);
  worksheet_write_number(sheet, 1, 0, 2.5, nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  ASSERT_TRUE(contains(entry_text(path, "xl/worksheets/sheet1.xml"), "inlineStr"));
  const auto wb = open_ok(path, workbook::Mode::keep_formulas);
  ASSERT_TRUE(wb);
  EXPECT_TRUE(is_text_equal(wb->sheet_at(0).cell(1, 1), "inline text"));
  wb->sheet_at(0).set_text(1, 1, "replaced");
  ASSERT_TRUE(workbook::save_workbook(*wb, path));
  const auto reread = open_ok(path);
  ASSERT_TRUE(reread);
  EXPECT_TRUE(is_text_equal(reread->sheet_at(0).cell(1, 1), "replaced"));
  EXPECT_EQ(reread->sheet_at(0).cell(2, 1), Value{2.5});
}

// The save copies the sheet's bytes and writes afresh only the rows that change: new rows
// go in order among the others, a sheet without rows gets its sheetData where the schema
// puts it, and untouched rows keep their bytes however they were written.
TEST(Write, OnlyChangedRowsAreWrittenAfresh) {
  struct Case {
    std::string name;
    std::string body;      // the worksheet's children
    std::string expected;  // what the saved part then holds
  };
  const Case cases[] = {
      {"empty_sheet_data", "<sheetData/><pageMargins left=\"0.7\"/>",
       R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>S1</t></is></c></row><row r="9"><c r="C9" )"
       R"(t="inlineStr"><is><t>S2</t></is></c></row></sheetData><pageMargins left="0.7"/>)"},
      {"no_sheet_data", "<dimension ref=\"A1\"/><pageMargins left=\"0.7\"/>",
       R"(<dimension ref="A1:C9"/><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>S1</t></is></c></row>)"
       R"(<row r="9"><c r="C9" t="inlineStr"><is><t>S2</t></is></c></row></sheetData><pageMargins left="0.7"/>)"},
      {"rows_between_and_after",
       "<sheetData><row r='3' ht = '20'><c r='A3'><v>3</v></c></row>\n<row r=\"12\"><c r=\"B12\"><v>12</v></c>"
       "</row><row r=\"40\"/></sheetData>",
       "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>S1</t></is></c></row><row r='3' ht = "
       "'20'><c r='A3'><v>3</v></c></row>\n<row r=\"9\"><c r=\"C9\" t=\"inlineStr\"><is><t>S2</t></is></c>"
       "</row><row r=\"12\"><c r=\"B12\"><v>12</v></c></row><row r=\"40\"/></sheetData>"},
  };
  for (const auto& c : cases) {
    TempDir folder;
    const auto path = folder / "plan.xlsx";
    RawWorkbook{{{"Plan", c.body}}, {}, {}, {}, {}}.package().write(path);
    auto wb = open_ok(path, Mode::keep_formulas);
    ASSERT_TRUE(wb) << c.name;
    wb->sheet_at(0).set_text(9, 3, "S2");
    wb->sheet_at(0).set_text(1, 1, "S1");
    const auto saved = save_workbook(*wb, path);
    ASSERT_TRUE(saved) << c.name << ": " << saved.error;
    EXPECT_TRUE(contains(entry_text(path, "xl/worksheets/sheet1.xml"), c.expected))
        << c.name << ": " << entry_text(path, "xl/worksheets/sheet1.xml");
  }
}

TEST(Write, PartsInUtf16AreReadButNotWritten) {
  TempDir folder;
  const auto path = folder / "plan.xlsx";
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\">"
      "<v>7</v></c></row></sheetData></worksheet>";
  std::string utf16 = "\xFF\xFE";
  for (const char c : xml) utf16 += std::string{c, '\0'};
  RawWorkbook{{{"Plan", ""}}, {}, {}, {}, {}}.package().set("xl/worksheets/sheet1.xml", utf16).write(path);
  auto wb = open_ok(path, Mode::keep_formulas);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).cell(1, 1), Value{std::int64_t{7}});
  wb->sheet_at(0).set_text(1, 2, "S1");
  const auto saved = save_workbook(*wb, folder / "out.xlsx");
  EXPECT_EQ(saved.error, (folder / "out.xlsx").string() +
                             ": cannot save: cannot write part xl/worksheets/sheet1.xml: it is encoded in UTF-16, "
                             "and only UTF-8 parts are written");
}

// What a file holds twice is read and written alike: of two cells of one column the
// reader takes the last, and the save leaves only the written one; only the first
// sheetData holds cells.
TEST(Write, WhatAFileHoldsTwiceIsReadAndWrittenAlike) {
  TempDir folder;
  const auto path = folder / "plan.xlsx";
  RawWorkbook{{{"Plan", R"(<sheetData><row r="1"><c r="A1"><v>1</v></c><c r="A1"><v>2</v></c></row></sheetData>)"
                        R"(<sheetData><row r="1"><c r="B1"><v>3</v></c></row></sheetData>)"}},
              {},
              {},
              {},
              {}}
      .package()
      .write(path);
  auto wb = open_ok(path, Mode::keep_formulas);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).cell(1, 1), Value{std::int64_t{2}});
  EXPECT_TRUE(is_empty(wb->sheet_at(0).cell(1, 2))) << "a second sheetData is no part of the sheet";
  wb->sheet_at(0).set_text(1, 1, "S1");
  wb->sheet_at(0).set_text(1, 2, "S2");
  ASSERT_TRUE(save_workbook(*wb, path));
  const auto reread = open_ok(path);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->sheet_at(0).cell(1, 1), Value{std::string("S1")});
  EXPECT_EQ(reread->sheet_at(0).cell(1, 2), Value{std::string("S2")});
  EXPECT_TRUE(contains(entry_text(path, "xl/worksheets/sheet1.xml"),
                       R"(<row r="1"><c r="A1" t="inlineStr"><is><t>S1</t></is></c><c r="B1" t="inlineStr"><is><t>S2)"
                       R"(</t></is></c></row></sheetData><sheetData>)"));
}

}  // namespace
}  // namespace spotplan::testing
