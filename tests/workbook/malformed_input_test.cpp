// Files that are no workbook or a broken one: each gives one exact message naming the file
// and the reason, without a crash.
#include "support/real_file_cases.h"
#include "workbook/xlsx_workbook.h"
#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

using workbook::Mode;

const char* const sheet_part = "xl/worksheets/sheet1.xml";
const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string worksheet_open = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

RawPackage valid() {
  auto book = one_sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
  book.shared_strings = "<si><t>x</t></si>";
  return book.package();
}

RawPackage with_sheet(const std::string& sheet_xml) { return valid().set(sheet_part, sheet_xml); }

RawPackage with_rels(const std::string& relationships) {
  return valid().set("xl/_rels/workbook.xml.rels",
                     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
                         relationships + "</Relationships>");
}

struct BadCase {
  std::string name;
  std::function<void(const std::filesystem::path&)> write;
  std::string reason;  // the message after "<path>: "
};

void write_package(const RawPackage& package, const std::filesystem::path& path) { package.write(path); }

std::vector<BadCase> bad_cases() {
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
  return {
      {"missing_file", [](const auto&) {}, "cannot open the file: No such file or directory"},
      {"not_a_zip", [](const auto& p) { write_file(p, "Show;Day 1\nNews;S1\n"); },
       "not an .xlsx workbook: the file is not a zip archive"},
      {"empty_file", [](const auto& p) { write_file(p, ""); }, "not an .xlsx workbook: the file is not a zip archive"},
      {"ole_compound_file",
       [](const auto& p) {
         write_file(p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
       },
       "the file is an OLE compound file, not an .xlsx zip package: it is password protected or in the old .xls "
       "format"},
      {"missing_workbook_part", [](const auto& p) { write_package(valid().remove("xl/workbook.xml"), p); },
       "missing part xl/workbook.xml"},
      {"missing_workbook_relationships",
       [](const auto& p) { write_package(valid().remove("xl/_rels/workbook.xml.rels"), p); },
       "missing part xl/_rels/workbook.xml.rels"},
      {"missing_sheet_part", [](const auto& p) { write_package(valid().remove(sheet_part), p); },
       "missing part xl/worksheets/sheet1.xml"},
      {"missing_shared_strings", [](const auto& p) { write_package(valid().remove("xl/sharedStrings.xml"), p); },
       "missing part xl/sharedStrings.xml"},
      {"malformed_sheet",
       [](const auto& p) {
         write_package(
             with_sheet(head + worksheet_open + "\n<sheetData><row r=\"1\"><c r=\"A1\"></row></sheetData></worksheet>"),
             p);
       },
       "malformed XML in part xl/worksheets/sheet1.xml at line 3, column 35: mismatched tag"},
      {"malformed_workbook",
       [](const auto& p) { write_package(valid().set("xl/workbook.xml", "<workbook><sheets>"), p); },
       "malformed XML in part xl/workbook.xml at line 1, column 18: Start-end tags mismatch"},
      {"malformed_shared_strings",
       [](const auto& p) {
         write_package(valid().set("xl/sharedStrings.xml", "<sst><si><t>a</t></si>\n<si><t>b</si></sst>"), p);
       },
       "malformed XML in part xl/sharedStrings.xml at line 2, column 11: mismatched tag"},
      {"empty_styles",
       [](const auto& p) {
         auto book = one_sheet("");
         book.styles = " ";
         write_package(book.package(), p);
       },
       "malformed XML in part xl/styles.xml at line 1, column 1: No document element found"},
      {"cell_reference_outside_grid",
       [](const auto& p) {
         write_package(with_sheet(worksheet_open +
                                  R"(<sheetData><row r="1"><c r="ZZZZ1"><v>1</v></c></row></sheetData></worksheet>)"),
                       p);
       },
       "bad cell reference \"ZZZZ1\" in part xl/worksheets/sheet1.xml"},
      {"cell_outside_its_row",
       [](const auto& p) {
         write_package(with_sheet(worksheet_open +
                                  R"(<sheetData><row r="1"><c r="A2"><v>1</v></c></row></sheetData></worksheet>)"),
                       p);
       },
       "bad cell reference \"A2\" in part xl/worksheets/sheet1.xml"},
      {"row_zero",
       [](const auto& p) {
         write_package(with_sheet(worksheet_open + R"(<sheetData><row r="0"/></sheetData></worksheet>)"), p);
       },
       "bad row number \"0\" in part xl/worksheets/sheet1.xml"},
      {"row_beyond_grid",
       [](const auto& p) {
         write_package(with_sheet(worksheet_open + R"(<sheetData><row r="1048577"/></sheetData></worksheet>)"), p);
       },
       "bad row number \"1048577\" in part xl/worksheets/sheet1.xml"},
      {"implicit_row_beyond_grid",
       [](const auto& p) {
         write_package(with_sheet(worksheet_open + R"(<sheetData><row r="1048576"/><row/></sheetData></worksheet>)"),
                       p);
       },
       "bad row number \"(after row 1048576)\" in part xl/worksheets/sheet1.xml"},
      {"implicit_cell_beyond_grid",
       [](const auto& p) {
         write_package(
             with_sheet(worksheet_open + R"(<sheetData><row r="1"><c r="XFD1"/><c/></row></sheetData></worksheet>)"),
             p);
       },
       "bad cell reference \"(after column XFD)\" in part xl/worksheets/sheet1.xml"},
      {"sheet_without_relationship",
       [type](const auto& p) {
         write_package(with_rels("<Relationship Id=\"rId7\" Type=\"" + type + "\" Target=\"worksheets/sheet1.xml\"/>"),
                       p);
       },
       "sheet \"Sheet1\" names relationship \"rId1\", which part xl/_rels/workbook.xml.rels does not hold"},
      {"relationship_leaving_the_package",
       [type](const auto& p) {
         write_package(with_rels("<Relationship Id=\"rId1\" Type=\"" + type + "\" Target=\"../../etc/passwd\"/>"), p);
       },
       "relationship rId1 in part xl/_rels/workbook.xml.rels points outside the package (\"../../etc/passwd\")"},
      {"relationship_to_missing_part",
       [type](const auto& p) {
         write_package(
             with_rels("<Relationship Id=\"rId1\" Type=\"" + type + "\" Target=\"/xl/worksheets/nope.xml\"/>"), p);
       },
       "missing part xl/worksheets/nope.xml"},
      {"no_sheets", [](const auto& p) { write_package(RawWorkbook{}.package(), p); }, "the workbook has no sheets"},
      // A declaration that a "/>" closes early: the elements after it come first, as they
      // would in the saved workbook, so the sheets of the <workbook> further on do not count.
      {"declaration_closed_early",
       [](const auto& p) {
         RawPackage package = valid();
         const auto& parts = package.parts();
         const auto workbook =
             std::find_if(parts.begin(), parts.end(), [](const auto& part) { return part.first == "xl/workbook.xml"; });
         package.set("xl/workbook.xml", "<?xml version=\"1.0\" note=\"x\"/><note/>\"?>" + workbook->second);
         write_package(package, p);
       },
       "the workbook has no sheets"},
      {"encrypted", [](const auto& p) { write_file(p, encrypted_workbook()); },
       "the workbook is encrypted (it was saved with a password to open it): save it again without a password"},
      {"old_xls", [](const auto& p) { write_file(p, old_xls_workbook()); },
       "the file is a workbook in the old .xls format, not an .xlsx workbook: save it again as an .xlsx workbook"},
      {"backslash_names", [](const auto& p) { write_file(p, backslash_entry_names()); },
       "the zip archive names its entries with backslashes (xl\\workbook.xml) where a workbook has slashes "
       "(xl/workbook.xml): it was zipped by a tool that does not write .xlsx packages"},
      {"two_entries_of_one_name", [](const auto& p) { write_file(p, two_entries_of_one_name()); },
       "damaged zip archive: two entries are named xl/worksheets/sheet1.xml"},
      {"entries_differing_in_case", [](const auto& p) { write_file(p, entries_differing_in_case()); },
       "damaged zip archive: the entries xl/worksheets/Sheet1.xml and xl/worksheets/sheet1.xml differ only in "
       "letter case, and part names are compared without case"},
      {"overlapping_entries", [](const auto& p) { write_file(p, overlapping_entries()); },
       "damaged zip archive: its entries claim 171229 bytes of the file, which has 8441 bytes: entries overlap"},
      {"two_sheets_of_one_part",
       [](const auto& p) {
         auto package = RawWorkbook{{{"One", sheet_data("")}, {"Two", sheet_data("")}}, {}, {}, {}, {}}.package();
         write_package(
             package.set("xl/_rels/workbook.xml.rels",
                         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/)"
                         R"(2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship )"
                         R"(Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                         R"(relationships/worksheet" Target="/xl/worksheets/SHEET1.xml"/></Relationships>)"),
             p);
       },
       "sheets \"One\" and \"Two\" are one part, xl/worksheets/sheet1.xml"},
      {"followed_relationship_outside",
       [type](const auto& p) {
         write_package(with_rels("<Relationship Id=\"rId1\" Type=\"" + type +
                                 "\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId9\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                                 "Target=\"../../styles.xml\"/>"),
                       p);
       },
       "relationship rId9 in part xl/_rels/workbook.xml.rels points outside the package (\"../../styles.xml\")"},
  };
}

TEST(MalformedInput, EachGivesItsMessage) {
  for (const auto& c : bad_cases()) {
    TempDir folder;
    const auto path = folder / "plan.xlsx";
    c.write(path);
    for (const auto mode : {Mode::cached_values, Mode::keep_formulas}) {
      const auto opened = workbook::open_workbook(path, mode);
      EXPECT_FALSE(opened) << c.name;
      EXPECT_EQ(opened.error, path.string() + ": " + c.reason) << c.name;
    }
  }
}

TEST(MalformedInput, InflationLimitsCountTheBytesActuallyInflated) {
  TempDir folder;
  const auto path = folder / "bomb.xlsx";
  with_sheet(worksheet_open + "<sheetData>" + std::string(5000, ' ') + "</sheetData></worksheet>").write(path);
  struct Case {
    workbook::PackageLimits limits;
    std::string reason;
  };
  const Case cases[] = {
      {{50'000, 4096, 1 << 20}, "part xl/worksheets/sheet1.xml is too large when inflated (more than 4096 bytes)"},
      {{50'000, 1 << 20, 4096}, "the parts are too large when inflated (more than 4096 bytes in all)"},
      {{5, 1 << 20, 1 << 20}, "the zip archive has too many entries (6, at most 5)"},
  };
  for (const auto& c : cases) {
    const auto opened = workbook::open_workbook_with_limits(path, Mode::cached_values, c.limits);
    EXPECT_EQ(opened.error, path.string() + ": " + c.reason);
  }
  EXPECT_TRUE(workbook::open_workbook_with_limits(path, Mode::cached_values, {50'000, 8192, 1 << 20}));
  // A save reads a written sheet twice more; what was inflated once counts once.
  auto editable = workbook::open_workbook_with_limits(path, Mode::keep_formulas, {50'000, 8192, 8000});
  ASSERT_TRUE(editable) << editable.error;
  editable.workbook->sheet_at(0).set_text(1, 1, "S1");
  EXPECT_TRUE(workbook::save_workbook(*editable.workbook, folder / "out.xlsx"));
}

TEST(MalformedInput, DamagedEntryDataIsReported) {
  TempDir folder;
  const auto path = folder / "damaged.xlsx";
  with_sheet(worksheet_open + "<sheetData>" + std::string(3000, ' ') + "<row r=\"1\"/></sheetData></worksheet>")
      .write(path);
  auto bytes = read_file(path);
  std::string compressed;
  for (const auto& entry : raw_entries(path)) {
    if (entry.name == sheet_part) compressed = entry.compressed;
  }
  const auto at = bytes.find(compressed);
  ASSERT_NE(at, std::string::npos);
  bytes[at + compressed.size() / 2] = static_cast<char>(bytes[at + compressed.size() / 2] ^ 0x55);
  write_file(path, bytes);
  const auto opened = workbook::open_workbook(path, Mode::cached_values);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(opened.error.starts_with(path.string() + ": cannot read part xl/worksheets/sheet1.xml: "))
      << opened.error;
}

// No workbook part declares a document type; the parts that are read as they are inflated
// refuse one, so that no entity is ever defined, let alone resolved from outside.
TEST(MalformedInput, EntitiesAreNeverResolvedFromOutside) {
  TempDir folder;
  auto book = one_sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
  book.shared_strings = "<si><t>x</t></si>";
  auto package = book.package();
  package.set(
      "xl/sharedStrings.xml",
      "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&secret;</t></si></sst>");
  package.write(folder / "e.xlsx");
  const auto opened = workbook::open_workbook(folder / "e.xlsx", Mode::cached_values);
  EXPECT_EQ(opened.error, (folder / "e.xlsx").string() +
                              ": part xl/sharedStrings.xml has a document type declaration at line 1, column 36, "
                              "which no workbook part has");
}

}  // namespace
}  // namespace spotplan::testing
