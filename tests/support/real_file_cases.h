// Workbooks in the forms that files saved by spreadsheet applications and libraries have
// shown, each the smallest that shows its case. The workbook tests read them, and each
// one is a seed of the fuzz target's corpus (tools/write_fuzz_seeds).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/raw_package.h"

namespace spotplan::testing {

// Date cells as the strict file format writes them (t="d" with ISO texts): in column A a
// date-time that is 16:00 less 0.2 microseconds, the times 10:59:59.9999999999984025 and
// 23:44:51.894 without a date, and the duration PT24H0M0.000S under [h]:mm:ss.
RawWorkbook strict_format_dates();

// An .xlsm workbook whose active sheet is a macro sheet (<xm:macrosheet>) holding cells;
// its first sheet is a worksheet.
RawPackage active_macro_sheet();

// Three sheets, Plan, Module and Summary; the legacy module sheet between them has an
// empty relationship id and is very hidden, and Summary is the active sheet.
RawPackage module_sheet_without_part();

// A one-sheet workbook whose local headers disagree with the central directory as files
// that every reader reads do: a higher version number (the sheet), a time 6 s apart (the
// workbook part), a zero CRC with the data-descriptor flag (the styles).
std::string local_headers_unlike_the_directory();

// A workbook whose package relationships also point outside the package, at
// ../customXml/item1.xml, which nothing follows.
RawPackage unfollowed_relationship_outside();

// Fills in A1:C1 as the palette of one desktop application gives them (alpha 00: red,
// silver), in lower case (ffc0c0c0) and as a library writes six digits (00FF0000).
RawWorkbook fills_with_alpha_00();

// Files that are refused, each with a message that says what to do.
std::string encrypted_workbook();         // a compound file with an EncryptedPackage stream
std::string old_xls_workbook();           // a compound file with a Workbook stream
std::string backslash_entry_names();      // "xl\workbook.xml" and so on
std::string two_entries_of_one_name();    // xl/worksheets/sheet1.xml twice
std::string entries_differing_in_case();  // xl/worksheets/Sheet1.xml before sheet1.xml
std::string overlapping_entries();        // 40 entries that share the data of one

// Every case above by name, for the fuzz corpus: the bytes of its file, and its package
// when the case lies in the XML of its parts rather than in the zip.
struct RealFileCase {
  std::string name;
  std::string bytes;
  std::optional<RawPackage> package;
};
std::vector<RealFileCase> real_file_cases();

}  // namespace spotplan::testing
