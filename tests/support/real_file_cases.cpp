#include "support/real_file_cases.h"

#include <algorithm>

namespace spotplan::testing {

namespace {

const std::string main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string rel_base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string package_rels_ns = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string inline_text(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

RawWorkbook plain_workbook() {
  return RawWorkbook{{{"Sheet1", sheet_data("<row r=\"1\">" + inline_text("A1", "News") + "</row>")}}, {}, {}, {}, {}};
}

}  // namespace

RawWorkbook strict_format_dates() {
  RawWorkbook book{
      {{"Dates", sheet_data(R"(<row r="1"><c r="A1" s="1" t="d"><v>2014-01-16T15:59:59.99999979045242400</v></c></row>)"
                            R"(<row r="2"><c r="A2" s="2" t="d"><v>10:59:59.9999999999984025</v></c></row>)"
                            R"(<row r="3"><c r="A3" s="2" t="d"><v>23:44:51.894</v></c></row>)"
                            R"(<row r="4"><c r="A4" s="3" t="d"><v>PT24H0M0.000S</v></c></row>)")}},
      {},
      {},
      {},
      {}};
  book.styles = "<styleSheet xmlns=\"" + main_ns +
                "\"><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/>"
                "<numFmt numFmtId=\"165\" formatCode=\"hh:mm:ss\"/><numFmt numFmtId=\"166\" formatCode=\"[h]:mm:ss\"/>"
                "</numFmts><cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                "<xf numFmtId=\"166\"/></cellXfs></styleSheet>";
  return book;
}

RawPackage active_macro_sheet() {
  RawWorkbook book{{{"Sheet1", sheet_data("<row r=\"1\">" + inline_text("A1", "Data") + "</row>")}, {"Macro1", ""}},
                   R"(<bookViews><workbookView activeTab="1"/></bookViews>)",
                   {},
                   {},
                   {}};
  auto package = book.package();
  package.set("xl/worksheets/sheet2.xml",
              "<xm:macrosheet xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_base.substr(0, rel_base.size() - 1) +
                  "\" xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\"><sheetPr/>"
                  "<dimension ref=\"A1:B2\"/><sheetData><row r=\"1\">" +
                  inline_text("A1", "Macro") +
                  "<c r=\"B1\"><v>42</v></c></row><row r=\"2\"><c r=\"A2\" t=\"str\">"
                  "<f>RETURN()</f><v>done</v></c></row></sheetData></xm:macrosheet>");
  const auto& parts = package.parts();
  auto rels = std::find_if(parts.begin(), parts.end(), [](const auto& p) {
                return p.first == "xl/_rels/workbook.xml.rels";
              })->second;
  const std::string worksheet_type = rel_base + "worksheet\" Target=\"worksheets/sheet2.xml";
  rels.replace(rels.find(worksheet_type), worksheet_type.size(),
               "http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet\" Target=\"worksheets/sheet2.xml");
  return package.set("xl/_rels/workbook.xml.rels", rels);
}

RawPackage module_sheet_without_part() {
  RawWorkbook book{{{"Plan", sheet_data("<row r=\"1\">" + inline_text("A1", "Plan") + "</row>")},
                    {"Summary", sheet_data("<row r=\"1\">" + inline_text("A1", "Summary") + "</row>")}},
                   {},
                   {},
                   {},
                   {}};
  return book.package().set(
      "xl/workbook.xml",
      "<workbook xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_base.substr(0, rel_base.size() - 1) +
          "\"><bookViews><workbookView activeTab=\"2\"/></bookViews><sheets><sheet name=\"Plan\" sheetId=\"1\" "
          "r:id=\"rId1\"/><sheet name=\"Module\" sheetId=\"2\" state=\"veryHidden\" r:id=\"\"/><sheet "
          "name=\"Summary\" sheetId=\"3\" r:id=\"rId2\"/></sheets></workbook>");
}

std::string local_headers_unlike_the_directory() {
  auto book = plain_workbook();
  book.styles = "<styleSheet xmlns=\"" + main_ns + "\"/>";
  auto zip = book.package().bytes();
  const auto sheet = local_header_offset(zip, "xl/worksheets/sheet1.xml");
  put_le(zip, sheet + 4, 45, 2);  // version needed to extract: 4.5 instead of 2.0
  const auto workbook = local_header_offset(zip, "xl/workbook.xml");
  const unsigned time = static_cast<unsigned char>(zip[workbook + 10]) | static_cast<unsigned char>(zip[workbook + 11])
                                                                             << 8;
  put_le(zip, workbook + 10, (time & ~0x1Fu) | (((time & 0x1Fu) + 3) % 30), 2);  // in 2-second units: 6 s apart
  const auto styles = local_header_offset(zip, "xl/styles.xml");
  zip[styles + 6] = static_cast<char>(zip[styles + 6] | 0x08);  // sizes and CRC in a data descriptor
  put_le(zip, styles + 14, 0, 4);
  return zip;
}

RawPackage unfollowed_relationship_outside() {
  return plain_workbook().package().set(
      "_rels/.rels", "<Relationships xmlns=\"" + package_rels_ns + "\"><Relationship Id=\"rId1\" Type=\"" + rel_base +
                         "officeDocument\" Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel_base +
                         "customXml\" Target=\"../customXml/item1.xml\"/></Relationships>");
}

RawWorkbook fills_with_alpha_00() {
  static constexpr const char* standard[] = {
      "000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF", "000000", "FFFFFF", "FF0000",
      "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF", "800000", "008000", "000080", "808000", "800080", "008080",
      "C0C0C0", "808080", "9999FF", "993366", "FFFFCC", "CCFFFF", "660066", "FF8080", "0066CC", "CCCCFF", "000080",
      "FF00FF", "FFFF00", "00FFFF", "800080", "800000", "008080", "0000FF", "00CCFF", "CCFFFF", "CCFFCC", "FFFF99",
      "99CCFF", "FF99CC", "CC99FF", "FFCC99", "3366FF", "33CCCC", "99CC00", "FFCC00", "FF9900", "FF6600", "666699",
      "969696", "003366", "339966", "003300", "333300", "993300", "993366", "333399", "333333"};
  std::string palette = "<colors><indexedColors>";
  for (const char* rgb : standard) palette += std::string("<rgbColor rgb=\"00") + rgb + "\"/>";
  palette += "</indexedColors></colors>";
  RawWorkbook book{{{"Fills", sheet_data(R"(<row r="1"><c r="A1" s="1"/><c r="B1" s="2"/><c r="C1" s="3"/></row>)")}},
                   {},
                   {},
                   {},
                   {}};
  book.styles = "<styleSheet xmlns=\"" + main_ns +
                "\"><fills count=\"5\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
                "patternType=\"gray125\"/></fill><fill><patternFill patternType=\"solid\"><fgColor indexed=\"10\"/>"
                "<bgColor indexed=\"64\"/></patternFill></fill><fill><patternFill patternType=\"solid\"><fgColor "
                "rgb=\"ffc0c0c0\"/></patternFill></fill><fill><patternFill patternType=\"solid\"><fgColor "
                "rgb=\"00FF0000\"/></patternFill></fill></fills><cellXfs count=\"4\"><xf fillId=\"0\"/><xf "
                "fillId=\"2\"/><xf fillId=\"3\"/><xf fillId=\"4\"/></cellXfs>" +
                palette + "</styleSheet>";
  return book;
}

std::string encrypted_workbook() {
  return compound_file(
      {"\x06"
       "DataSpaces",
       "EncryptionInfo", "EncryptedPackage"});
}

std::string old_xls_workbook() {
  return compound_file({"Workbook",
                        "\x05"
                        "SummaryInformation"});
}

std::string backslash_entry_names() {
  RawPackage package;
  const auto source = plain_workbook().package();
  for (auto [name, content] : source.parts()) {
    std::replace(name.begin(), name.end(), '/', '\\');
    package.set(name, content);
  }
  return package.bytes();
}

std::string two_entries_of_one_name() {
  const auto zip = plain_workbook().package().bytes();
  return with_shared_entries(zip, "xl/worksheets/sheet1.xml", {"xl/worksheets/sheet1.xml"});
}

std::string entries_differing_in_case() {
  RawPackage package;
  package.set("xl/worksheets/Sheet1.xml", "<worksheet xmlns=\"" + main_ns + "\"><sheetData/></worksheet>");
  const auto source = plain_workbook().package();
  for (const auto& [name, content] : source.parts()) package.set(name, content);
  return package.bytes();
}

std::string overlapping_entries() {
  auto package = plain_workbook().package();
  package.store("xl/media/image1.bin", std::string(4096, 'x'));
  std::vector<std::string> names;
  for (int i = 2; i <= 41; ++i) names.push_back("xl/media/image" + std::to_string(i) + ".bin");
  return with_shared_entries(package.bytes(), "xl/media/image1.bin", names);
}

std::vector<RealFileCase> real_file_cases() {
  const auto of_package = [](const std::string& name, const RawPackage& package) {
    return RealFileCase{name, package.bytes(), package};
  };
  const auto of_bytes = [](const std::string& name, const std::string& bytes) {
    return RealFileCase{name, bytes, std::nullopt};
  };
  return {
      of_package("strict_format_dates", strict_format_dates().package()),
      of_package("active_macro_sheet", active_macro_sheet()),
      of_package("module_sheet_without_part", module_sheet_without_part()),
      of_bytes("local_headers_unlike_the_directory.xlsx", local_headers_unlike_the_directory()),
      of_package("unfollowed_relationship_outside", unfollowed_relationship_outside()),
      of_package("fills_with_alpha_00", fills_with_alpha_00().package()),
      of_bytes("encrypted_workbook.ole", encrypted_workbook()),
      of_bytes("old_xls_workbook.ole", old_xls_workbook()),
      of_bytes("backslash_entry_names.xlsx", backslash_entry_names()),
      of_bytes("two_entries_of_one_name.xlsx", two_entries_of_one_name()),
      of_bytes("entries_differing_in_case.xlsx", entries_differing_in_case()),
      of_bytes("overlapping_entries.xlsx", overlapping_entries()),
  };
}

}  // namespace spotplan::testing
