#include "support/raw_package.h"

#include "support/temp_dir.h"

#include <zip.h>

#include <algorithm>
#include <stdexcept>

namespace spotplan::testing {

namespace {
constexpr const char* xml_head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
}  // namespace

RawPackage& RawPackage::set(const std::string& name, std::string content) {
  const auto it = std::find_if(parts_.begin(), parts_.end(), [&](const auto& p) { return p.first == name; });
  if (it != parts_.end()) {
    it->second = std::move(content);
  } else {
    parts_.emplace_back(name, std::move(content));
  }
  return *this;
}

RawPackage& RawPackage::store(const std::string& name, std::string content) {
  stored_.push_back(name);
  return set(name, std::move(content));
}

RawPackage& RawPackage::remove(const std::string& name) {
  std::erase_if(parts_, [&](const auto& p) { return p.first == name; });
  return *this;
}

void RawPackage::write(const std::filesystem::path& path) const {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
  for (const auto& [name, content] : parts_) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const auto index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name);
    }
    const bool stored = std::find(stored_.begin(), stored_.end(), name) != stored_.end();
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(archive) < 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::string RawPackage::bytes() const {
  const TempDir folder;
  write(folder / "package.zip");
  return read_file(folder / "package.zip");
}

RawPackage RawWorkbook::package() const {
  RawPackage package;
  std::string types =
      std::string(xml_head) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string book = std::string(xml_head) + "<workbook xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_ns + "\">" +
                     workbook_children + "<sheets>";
  std::string rels =
      std::string(xml_head) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  const std::string type_base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const auto n = std::to_string(i + 1);
    book += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + type_base + "worksheet\" Target=\"worksheets/sheet" + n +
            ".xml\"/>";
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  book += "</sheets></workbook>";
  const auto extra = [&](const std::string& id, const std::string& kind, const std::string& target) {
    rels += "<Relationship Id=\"" + id + "\" Type=\"" + type_base + kind + "\" Target=\"" + target + "\"/>";
  };
  if (!styles.empty()) extra("rIdStyles", "styles", "styles.xml");
  if (!shared_strings.empty()) extra("rIdStrings", "sharedStrings", "sharedStrings.xml");
  if (!theme.empty()) extra("rIdTheme", "theme", "theme/theme1.xml");
  rels += "</Relationships>";
  types += "</Types>";

  package.set("[Content_Types].xml", types);
  package.set("_rels/.rels",
              std::string(xml_head) +
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"" +
                  type_base + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  package.set("xl/workbook.xml", book);
  package.set("xl/_rels/workbook.xml.rels", rels);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    package.set("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::string(xml_head) + "<worksheet xmlns=\"" +
                                                                            main_ns + "\" xmlns:r=\"" + rel_ns + "\">" +
                                                                            sheets[i].body + "</worksheet>");
  }
  if (!styles.empty()) package.set("xl/styles.xml", styles);
  if (!shared_strings.empty()) {
    package.set("xl/sharedStrings.xml",
                std::string(xml_head) + "<sst xmlns=\"" + main_ns + "\">" + shared_strings + "</sst>");
  }
  if (!theme.empty()) package.set("xl/theme/theme1.xml", theme);
  return package;
}

std::string sheet_data(const std::string& rows) { return "<sheetData>" + rows + "</sheetData>"; }

namespace {

std::uint32_t get_le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

constexpr std::size_t eocd_size = 22;
constexpr std::size_t central_size = 46;

std::size_t end_of_central_directory(const std::string& zip) {
  const auto at = zip.rfind(std::string("PK\x05\x06", 4));
  if (at == std::string::npos || at + eocd_size > zip.size()) throw std::runtime_error("no end of central directory");
  return at;
}

}  // namespace

void put_le(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::size_t local_header_offset(const std::string& zip, const std::string& name) {
  const auto eocd = end_of_central_directory(zip);
  std::size_t at = get_le(zip, eocd + 16, 4);
  for (std::uint32_t i = 0; i < get_le(zip, eocd + 10, 2); ++i) {
    const auto name_length = get_le(zip, at + 28, 2);
    if (zip.compare(at + central_size, name_length, name) == 0) return get_le(zip, at + 42, 4);
    at += central_size + name_length + get_le(zip, at + 30, 2) + get_le(zip, at + 32, 2);
  }
  throw std::runtime_error("no entry " + name);
}

std::string with_shared_entries(const std::string& zip, const std::string& name,
                                const std::vector<std::string>& names) {
  const auto eocd = end_of_central_directory(zip);
  const std::size_t start = get_le(zip, eocd + 16, 4);
  const std::size_t size = get_le(zip, eocd + 12, 4);
  std::string central = zip.substr(start, size);
  std::string model;
  for (std::size_t at = 0; at < central.size();) {
    const auto name_length = get_le(central, at + 28, 2);
    const auto length = central_size + name_length + get_le(central, at + 30, 2) + get_le(central, at + 32, 2);
    if (central.compare(at + central_size, name_length, name) == 0) model = central.substr(at, central_size);
    at += length;
  }
  if (model.empty()) throw std::runtime_error("no entry " + name);
  put_le(model, 30, 0, 2);  // no extra field, no comment
  put_le(model, 32, 0, 2);
  for (const auto& copy : names) {
    std::string record = model;
    put_le(record, 28, static_cast<std::uint32_t>(copy.size()), 2);
    central += record + copy;
  }
  std::string end = zip.substr(eocd, eocd_size);
  const auto count = get_le(end, 10, 2) + static_cast<std::uint32_t>(names.size());
  put_le(end, 8, count, 2);
  put_le(end, 10, count, 2);
  put_le(end, 12, static_cast<std::uint32_t>(central.size()), 4);
  put_le(end, 20, 0, 2);
  return zip.substr(0, start) + central + end;
}

std::string compound_file(const std::vector<std::string>& streams) {
  constexpr std::size_t sector = 512;
  constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
  constexpr std::uint32_t free_sector = 0xFFFFFFFF;
  std::vector<std::string> names = {"Root Entry"};
  names.insert(names.end(), streams.begin(), streams.end());
  const std::size_t directory_sectors = (names.size() + 3) / 4;
  std::string file(sector * (2 + directory_sectors), '\0');
  const std::string signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  file.replace(0, signature.size(), signature);
  put_le(file, 0x18, 0x3E, 2);
  put_le(file, 0x1A, 3, 2);
  put_le(file, 0x1C, 0xFFFE, 2);
  put_le(file, 0x1E, 9, 2);
  put_le(file, 0x20, 6, 2);
  put_le(file, 0x2C, 1, 4);  // one FAT sector, sector 0
  put_le(file, 0x30, 1, 4);  // the directory from sector 1 on
  put_le(file, 0x38, 4096, 4);
  put_le(file, 0x3C, end_of_chain, 4);
  put_le(file, 0x44, end_of_chain, 4);
  put_le(file, 0x4C, 0, 4);
  for (std::size_t i = 1; i < 109; ++i) put_le(file, 0x4C + 4 * i, free_sector, 4);
  const std::size_t fat = sector;
  for (std::size_t i = 0; i < sector / 4; ++i) put_le(file, fat + 4 * i, free_sector, 4);
  put_le(file, fat, 0xFFFFFFFD, 4);  // the FAT's own sector
  for (std::size_t i = 1; i <= directory_sectors; ++i) {
    put_le(file, fat + 4 * i, i == directory_sectors ? end_of_chain : static_cast<std::uint32_t>(i + 1), 4);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t entry = 2 * sector + 128 * i;
    for (std::size_t k = 0; k < names[i].size() && k < 31; ++k) file[entry + 2 * k] = names[i][k];
    put_le(file, entry + 0x40, static_cast<std::uint32_t>(2 * (std::min<std::size_t>(names[i].size(), 31) + 1)), 2);
    file[entry + 0x42] = i == 0 ? 5 : 2;
    put_le(file, entry + 0x44, free_sector, 4);
    put_le(file, entry + 0x48, free_sector, 4);
    put_le(file, entry + 0x4C, i == 0 && names.size() > 1 ? 1 : free_sector, 4);
    put_le(file, entry + 0x74, end_of_chain, 4);
  }
  return file;
}

std::string read_package_part(const std::filesystem::path& package, const std::string& part) {
  int error = 0;
  zip_t* archive = zip_open(package.string().c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return "";
  std::string content;
  zip_stat_t stat;
  if (zip_stat(archive, part.c_str(), 0, &stat) == 0) {
    if (zip_file_t* file = zip_fopen(archive, part.c_str(), 0)) {
      content.resize(stat.size);
      const auto read = zip_fread(file, content.data(), stat.size);
      content.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
      zip_fclose(file);
    }
  }
  zip_close(archive);
  return content;
}

std::vector<std::string> package_part_names(const std::filesystem::path& package) {
  int error = 0;
  zip_t* archive = zip_open(package.string().c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return {};
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
  }
  zip_close(archive);
  return names;
}

}  // namespace spotplan::testing
