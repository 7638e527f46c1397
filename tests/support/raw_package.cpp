#include "support/raw_package.h"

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
