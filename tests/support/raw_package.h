// A tiny builder of .xlsx packages from raw XML, for what libxlsxwriter cannot write:
// inline strings, rich text, theme and indexed fills, 1904 dates, formulas without cached
// values, LibreOffice's boolean spellings and malformed parts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace spotplan::testing {

// Zip entries in the order added; a later part of the same name replaces the earlier.
class RawPackage {
 public:
  RawPackage& set(const std::string& name, std::string content);
  // An entry stored without compression, as some writers keep images.
  RawPackage& store(const std::string& name, std::string content);
  RawPackage& remove(const std::string& name);
  // Writes the package with deflated entries.
  void write(const std::filesystem::path& path) const;
  // The package as the bytes of its file.
  std::string bytes() const;
  // Entry names and contents in the order added.
  const std::vector<std::pair<std::string, std::string>>& parts() const { return parts_; }

 private:
  std::vector<std::pair<std::string, std::string>> parts_;
  std::vector<std::string> stored_;
};

struct RawSheet {
  std::string name;
  std::string body;  // the worksheet's children, e.g. "<sheetData>...</sheetData>"
};

// A minimal workbook around raw sheet XML.
struct RawWorkbook {
  std::vector<RawSheet> sheets;
  std::string workbook_children;  // before <sheets>: "<workbookPr date1904=\"1\"/>", bookViews
  std::string styles;             // the whole xl/styles.xml, or none
  std::string shared_strings;     // the <si> items of xl/sharedStrings.xml, or none
  std::string theme;              // the whole xl/theme/theme1.xml, or none

  RawPackage package() const;
};

// Wraps rows in <sheetData>.
std::string sheet_data(const std::string& rows);

// Faults that no zip library writes, made in the bytes of a written package.
// Sets a little-endian field of `size` bytes (2 or 4).
void put_le(std::string& bytes, std::size_t at, std::uint32_t value, int size);
// Where the local header of the entry of that name begins; throws when there is none.
std::size_t local_header_offset(const std::string& zip, const std::string& name);
// The package with more central directory entries, named `names`, that all point at the
// data of the entry `name`: overlapping entries, or two of one name.
std::string with_shared_entries(const std::string& zip, const std::string& name, const std::vector<std::string>& names);

// An OLE compound file (512-byte sectors) whose directory holds a root and these streams,
// all empty: what an encrypted workbook or an old .xls file is to a reader of names.
std::string compound_file(const std::vector<std::string>& streams);

// One part of a zip package, "" when absent.
std::string read_package_part(const std::filesystem::path& package, const std::string& part);
// The names of a package's parts, in the order of its central directory.
std::vector<std::string> package_part_names(const std::filesystem::path& package);

}  // namespace spotplan::testing
