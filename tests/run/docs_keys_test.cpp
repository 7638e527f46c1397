// The planner's documents against the program and the example folder: the config.json keys
// that docs/configuration.md lists in its key tables are the program's list of known members,
// which are the keys its readers read, and
// examples/demo/config.json uses only documented keys, in the documented name forms; the
// warnings and errors that the documents quote are ones the program writes, the pictures of
// cells show the example workbooks, and the links lead somewhere.
//
// A key table is a Markdown table whose header's first cell names its section (see
// `sections` below) and whose rows each begin with one key in backticks. A picture is a table
// announced by "<!-- picture: FILE SHEET -->", its header row the column letters and its first
// column the row numbers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "inputs/config_members.h"
#include "inputs/text.h"
#include "run/brief_checks.h"
#include "workbook/workbook.h"

namespace spotplan {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path source_dir = SPOTPLAN_SOURCE_DIR;

// The header cell of each kind of key table.
const std::string top_level = "Top-level key";
const std::string brief_section = "Brief key";
const std::string plan_layout = "Plan layout key";
const std::string ignored_plan_layout = "Ignored plan layout key";
const std::vector<std::string> sections = {top_level, brief_section, plan_layout, ignored_plan_layout};

std::string read_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  std::string inner = trim(row);
  if (inner.starts_with('|')) inner.erase(0, 1);
  if (inner.ends_with('|')) inner.pop_back();
  std::size_t begin = 0;
  while (true) {
    const auto bar = inner.find('|', begin);
    cells.push_back(trim(inner.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin)));
    if (bar == std::string::npos) break;
    begin = bar + 1;
  }
  return cells;
}

struct KeyRow {
  std::string key;
  std::vector<std::string> cells;
};

// Key tables by section; a malformed key row is reported in `problems`.
struct DocumentedKeys {
  std::map<std::string, std::vector<KeyRow>> rows;
  std::vector<std::string> problems;

  std::set<std::string> keys(const std::string& section) const {
    std::set<std::string> found;
    if (const auto it = rows.find(section); it != rows.end()) {
      for (const KeyRow& row : it->second) found.insert(row.key);
    }
    return found;
  }
};

DocumentedKeys key_tables(const std::string& document_name, const std::string& text) {
  static const std::regex key_cell("`([a-z0-9_]+)`");
  DocumentedKeys documented;
  const std::vector<std::string> lines = lines_of(text);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].starts_with('|') || !lines[i + 1].starts_with("|---")) continue;
    const std::string section = cells_of(lines[i]).front();
    if (std::find(sections.begin(), sections.end(), section) == sections.end()) continue;
    for (std::size_t r = i + 2; r < lines.size() && lines[r].starts_with('|'); ++r) {
      const std::vector<std::string> cells = cells_of(lines[r]);
      std::smatch match;
      if (!std::regex_match(cells.front(), match, key_cell)) {
        documented.problems.push_back(document_name + " line " + std::to_string(r + 1) + ": the first cell of a \"" +
                                      section + "\" row is not one key in backticks: " + cells.front());
        continue;
      }
      documented.rows[section].push_back({match[1].str(), cells});
    }
  }
  return documented;
}

DocumentedKeys documented_keys() {
  DocumentedKeys all;
  for (const char* name : {"configuration.md", "output.md"}) {
    const DocumentedKeys one = key_tables(name, read_text(source_dir / "docs" / name));
    for (const auto& [section, rows] : one.rows)
      all.rows[section].insert(all.rows[section].end(), rows.begin(), rows.end());
    all.problems.insert(all.problems.end(), one.problems.begin(), one.problems.end());
  }
  return all;
}

// The config.json keys that the program's readers ask for: the key literals handed to the
// accessors of config.json (require_int(b, "key", ...), layout_column(m_conf, "key", tv), and
// the brief layout's row("key"), col("key"), text("key")), outside the known-member list.
std::set<std::string> keys_read_by_the_sources() {
  static const std::regex accessor(
      R"re(\b(?:require_\w+|layout_\w+|required_layout_column|row|col|text)\(\s*(?:[\w*.>-]+\s*,\s*)?"([a-z0-9_]+)")re");
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(source_dir / "src")) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    if (entry.path().filename() == "config_members.cpp") continue;
    const std::string text = read_text(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), accessor), end; it != end; ++it) keys.insert((*it)[1].str());
  }
  return keys;
}

std::set<std::string> set_of(std::span<const std::string_view> names) { return {names.begin(), names.end()}; }

Json example_config() { return Json::parse(read_text(source_dir / "examples" / "demo" / "config.json")); }

// The members of a configuration that the documents do not list; plan layout section names
// and the channel, group and sheet names of the three mappings are data, not keys.
std::vector<std::string> undocumented_members(const Json& config, const DocumentedKeys& documented) {
  std::vector<std::string> found;
  const std::set<std::string> top = documented.keys(top_level);
  const std::set<std::string> brief = documented.keys(brief_section);
  std::set<std::string> layout = documented.keys(plan_layout);
  layout.merge(documented.keys(ignored_plan_layout));

  std::set<std::string> layout_names;
  if (config.contains("sheet_plan_mappings") && config["sheet_plan_mappings"].is_object()) {
    for (const auto& [sheet, name] : config["sheet_plan_mappings"].items()) {
      if (name.is_string()) layout_names.insert(name.get<std::string>());
    }
  }
  for (const auto& [member, value] : config.items()) {
    if (top.contains(member)) continue;
    if (!layout_names.contains(member)) {
      found.push_back(member);
      continue;
    }
    for (const auto& [key, ignored] : value.items()) {
      if (!layout.contains(key)) found.push_back(member + "." + key);
    }
  }
  if (config.contains("brief") && config["brief"].is_object()) {
    for (const auto& [key, ignored] : config["brief"].items()) {
      if (!brief.contains(key)) found.push_back("brief." + key);
    }
  }
  return found;
}

class DocsKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    documented_ = new DocumentedKeys(documented_keys());
    config_ = new Json(example_config());
  }
  static void TearDownTestSuite() {
    delete documented_;
    delete config_;
  }
  static const DocumentedKeys& documented() { return *documented_; }
  static const Json& config() { return *config_; }

 private:
  static inline DocumentedKeys* documented_ = nullptr;
  static inline Json* config_ = nullptr;
};

TEST_F(DocsKeysTest, KeyTablesAreWellFormedAndEverySectionIsDocumented) {
  EXPECT_TRUE(documented().problems.empty()) << ::testing::PrintToString(documented().problems);
  for (const std::string& section : sections) {
    SCOPED_TRACE(section);
    const auto rows = documented().rows.find(section);
    ASSERT_NE(rows, documented().rows.end()) << "no key table";
    EXPECT_EQ(documented().keys(section).size(), rows->second.size()) << "a key is listed twice";
  }
  EXPECT_EQ(documented().keys(top_level),
            (std::set<std::string>{"brief", "tv_groups", "tv_sheet_mappings", "sheet_plan_mappings"}));
  EXPECT_EQ(documented().keys(brief_section).size(), 41u) << "the brief layout has 41 members";
}

// The members that the warnings about unused members know are the documented ones.
TEST_F(DocsKeysTest, DocumentedMembersAreTheKnownMembers) {
  EXPECT_EQ(documented().keys(top_level), set_of(top_level_members));
  EXPECT_EQ(documented().keys(brief_section), set_of(brief_members));
  EXPECT_EQ(documented().keys(plan_layout), set_of(plan_layout_members));
  EXPECT_EQ(documented().keys(ignored_plan_layout), set_of(ignored_plan_layout_members));
}

// So that no member is warned about that a reader reads, and none is listed that none reads.
TEST_F(DocsKeysTest, TheReadersReadEveryKnownMemberAndNoOther) {
  std::set<std::string> known = set_of(top_level_members);
  known.merge(set_of(brief_members));
  known.merge(set_of(plan_layout_members));
  EXPECT_EQ(keys_read_by_the_sources(), known);
}

TEST_F(DocsKeysTest, ExampleConfigUsesOnlyDocumentedKeys) {
  EXPECT_TRUE(undocumented_members(config(), documented()).empty())
      << ::testing::PrintToString(undocumented_members(config(), documented()));
  for (const std::string& key : documented().keys(top_level)) {
    EXPECT_TRUE(config().contains(key)) << "required member " << key << " missing from the example";
  }
  // Every member of the brief is required, so the example holds exactly the documented ones.
  std::set<std::string> brief_members;
  for (const auto& [key, value] : config()["brief"].items()) brief_members.insert(key);
  EXPECT_EQ(brief_members, documented().keys(brief_section));
}

TEST_F(DocsKeysTest, UndocumentedMembersAddedToTheExampleAreFound) {
  struct Case {
    const char* what;
    std::vector<std::string> path;  // object members down to the new key
    const char* reported;
  };
  const Case cases[] = {
      {"a top-level member that no layout name points to", {"tv_sheet_mapping"}, "tv_sheet_mapping"},
      {"a brief member", {"brief", "spots_info_label_col"}, "brief.spots_info_label_col"},
      {"a plan layout member", {"nova_plan", "colour_to_avoid"}, "nova_plan.colour_to_avoid"},
      {"a member of a second plan layout", {"citylink_plan", "col_days"}, "citylink_plan.col_days"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json changed = config();
    Json* object = &changed;
    for (std::size_t i = 0; i + 1 < c.path.size(); ++i) object = &(*object)[c.path[i]];
    (*object)[c.path.back()] = 1;
    EXPECT_EQ(undocumented_members(changed, documented()), std::vector<std::string>{c.reported});
  }
}

TEST_F(DocsKeysTest, BriefExamplesShowTheExampleFoldersValues) {
  static const std::regex first_code("`([^`]+)`");
  for (const KeyRow& row : documented().rows.at(brief_section)) {
    SCOPED_TRACE(row.key);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(row.cells.back(), match, first_code)) << "no example in " << row.cells.back();
    ASSERT_TRUE(config()["brief"].contains(row.key));
    EXPECT_EQ(Json::parse(match[1].str()), config()["brief"][row.key]);
  }
}

TEST_F(DocsKeysTest, ExampleWritesNamesInNormalisedFormAndConnectsThem) {
  const Json& groups = config()["tv_groups"];
  const Json& tv_sheets = config()["tv_sheet_mappings"];
  const Json& sheet_plans = config()["sheet_plan_mappings"];
  std::set<std::string> grouped_channels;
  for (const auto& [group, channels] : groups.items()) {
    EXPECT_EQ(normalize_text(group), group) << "tv_groups member";
    for (const auto& channel : channels) {
      EXPECT_EQ(normalize_text(channel.get<std::string>()), channel.get<std::string>()) << "tv_groups element";
      grouped_channels.insert(channel.get<std::string>());
    }
  }
  for (const auto& [channel, sheet] : tv_sheets.items()) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(normalize_text(channel), channel) << "tv_sheet_mappings member";
    EXPECT_TRUE(grouped_channels.contains(channel)) << "channel in no group";
    EXPECT_TRUE(sheet_plans.contains(normalize_text(sheet.get<std::string>()))) << "sheet without plan layout";
  }
  for (const auto& [sheet, layout] : sheet_plans.items()) {
    EXPECT_EQ(normalize_text(sheet), sheet) << "sheet_plan_mappings member";
    EXPECT_TRUE(config().contains(layout.get<std::string>()) && config()[layout.get<std::string>()].is_object())
        << "plan layout section " << layout;
  }
}

// Right-trimmed, since editors may strip trailing blanks of a document's lines.
std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

TEST_F(DocsKeysTest, OutputGuideQuotesTheClosingWarningLineForLine) {
  std::set<std::string> guide_lines;
  for (const std::string& line : lines_of(read_text(source_dir / "docs" / "output.md"))) {
    guide_lines.insert(without_trailing_blanks(line));
  }
  const std::vector<std::string> warning = lines_of("Warning: " + unsolved_channels_warning());
  ASSERT_EQ(warning.size(), 7u);
  for (const std::string& line : warning) {
    EXPECT_TRUE(guide_lines.contains(without_trailing_blanks(line))) << "output.md does not quote: " << line;
  }
}

// White space runs as one blank, none at the ends: how a Markdown viewer shows a code span.
std::string collapsed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (!blank) {
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A message text of the sources as a pattern: its {} placeholders stand for any text.
std::regex message_pattern(const std::string& format) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string pattern;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      pattern += std::string("\\") + c;
      ++i;
    } else if (c == '{') {
      const auto close = format.find('}', i);
      pattern += ".*";
      i = close == std::string::npos ? format.size() : close;
    } else {
      if (special.find(c) != std::string::npos) pattern.push_back('\\');
      pattern.push_back(c);
    }
  }
  return std::regex(pattern);
}

// Every text that the sources spell as adjacent string literals, unescaped, whitespace
// collapsed; multi-line texts also line by line.
std::vector<std::regex> message_patterns_in_sources() {
  static const std::regex literals(R"re("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)re");
  static const std::regex one_literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  std::set<std::string> texts;
  for (const auto& entry : fs::recursive_directory_iterator(source_dir / "src")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string source = read_text(entry.path());
    for (std::sregex_iterator it(source.begin(), source.end(), literals), end; it != end; ++it) {
      const std::string group = (*it)[0].str();
      std::string text;
      for (std::sregex_iterator piece(group.begin(), group.end(), one_literal); piece != end; ++piece) {
        const std::string raw = (*piece)[1].str();
        for (std::size_t i = 0; i < raw.size(); ++i) {
          if (raw[i] == '\\' && i + 1 < raw.size()) {
            ++i;
            text.push_back(raw[i] == 'n' ? '\n' : raw[i] == 't' ? '\t' : raw[i]);
          } else {
            text.push_back(raw[i]);
          }
        }
      }
      if (text.find(' ') == std::string::npos) continue;
      texts.insert(collapsed(text));
      for (const std::string& line : lines_of(text)) {
        if (line.find(' ') != std::string::npos) texts.insert(collapsed(line));
      }
    }
  }
  // Texts made mostly of placeholders ("{}: {}") would match any message.
  const auto letters_outside_placeholders = [](const std::string& text) {
    int letters = 0;
    bool inside = false;
    for (const char c : text) {
      if (c == '{') inside = true;
      if (!inside && std::isalpha(static_cast<unsigned char>(c))) ++letters;
      if (c == '}') inside = false;
    }
    return letters;
  };
  std::vector<std::regex> patterns;
  for (const std::string& text : texts) {
    if (letters_outside_placeholders(text) >= 10) patterns.push_back(message_pattern(text));
  }
  return patterns;
}

// The warnings and errors that a document quotes, without their "Warning: " or "Error: ":
// code spans and code block lines that begin so, and the first cells of "Warning" tables.
std::vector<std::string> quoted_messages(const std::string& document) {
  static const std::regex code_span("`([^`]+)`");
  std::vector<std::string> messages;
  const auto take = [&](const std::string& text, bool prefixed) {
    for (const std::string prefix : {"Warning: ", "Error: "}) {
      if (text.starts_with(prefix)) {
        messages.push_back(text.substr(prefix.size()));
        return;
      }
    }
    if (!prefixed) messages.push_back(text);
  };
  std::string prose;
  bool in_fence = false;
  bool in_warning_table = false;
  for (const std::string& line : lines_of(read_text(document))) {
    if (trim(line).starts_with("```")) {
      in_fence = !in_fence;
      prose += '\n';
      continue;
    }
    if (in_fence) {
      take(trim(line), true);
      prose += '\n';
      continue;
    }
    if (line.starts_with('|')) {
      const std::vector<std::string> cells = cells_of(line);
      if (cells.front() == "Warning") in_warning_table = true;
      std::smatch match;
      if (in_warning_table && std::regex_match(cells.front(), match, code_span)) take(match[1].str(), false);
    } else {
      in_warning_table = false;
    }
    prose += line + '\n';
  }
  for (std::sregex_iterator it(prose.begin(), prose.end(), code_span), end; it != end; ++it) {
    take(collapsed((*it)[1].str()), true);
  }
  return messages;
}

TEST_F(DocsKeysTest, EveryQuotedWarningAndErrorIsOneTheProgramWrites) {
  const std::vector<std::regex> patterns = message_patterns_in_sources();
  std::size_t quoted = 0;
  for (const char* name : {"configuration.md", "output.md"}) {
    for (std::string message : quoted_messages(source_dir / "docs" / name)) {
      SCOPED_TRACE(std::string(name) + ": " + message);
      ++quoted;
      // An ellipsis stands for text that the document leaves out.
      message = std::regex_replace(message, std::regex("…"), "x");
      const bool written = std::any_of(patterns.begin(), patterns.end(),
                                       [&](const std::regex& p) { return std::regex_match(message, p); });
      EXPECT_TRUE(written) << "no message of the sources reads like this";
    }
  }
  EXPECT_GT(quoted, 20u);
}

// Column number of letters such as "AM"; 0 for anything else.
int column_of(const std::string& letters) {
  int col = 0;
  for (const char c : letters) {
    if (c < 'A' || c > 'Z') return 0;
    col = col * 26 + (c - 'A' + 1);
  }
  return col;
}

// Whether a picture cell shows the value: texts alike, numbers equal, a date-time by its
// date, date and minute, or day/month, a time of day by hours and minutes.
bool shows(const std::string& picture, const Value& value) {
  if (is_empty(value)) return picture.empty();
  if (is_text(value)) return picture == std::get<std::string>(value);
  if (is_number(value)) {
    const auto number = parse_decimal(picture);
    return number && std::fabs(*number - number_of(value)) < 1e-9;
  }
  const std::string text = text_form(value);
  if (std::holds_alternative<TimeOfDay>(value)) return picture == text.substr(0, 5);
  const std::string day_month = text.substr(8, 2) + "/" + text.substr(5, 2);
  return picture == text.substr(0, 10) || picture == text.substr(0, 16) || picture == day_month;
}

struct Picture {
  std::string file;
  std::string sheet;
  std::size_t line = 0;
  std::vector<std::string> rows;  // the table's lines
};

// Tables announced by an HTML comment "<!-- picture: FILE SHEET -->" above them.
std::vector<Picture> pictures_in(const std::string& document) {
  static const std::regex announcement(R"(<!-- picture: (\S+) (.+) -->)");
  std::vector<Picture> pictures;
  const std::vector<std::string> lines = lines_of(document);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch match;
    if (!std::regex_match(lines[i], match, announcement)) continue;
    Picture picture{match[1].str(), match[2].str(), i + 1, {}};
    std::size_t r = i + 1;
    while (r < lines.size() && trim(lines[r]).empty()) ++r;
    for (; r < lines.size() && lines[r].starts_with('|'); ++r) picture.rows.push_back(lines[r]);
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

TEST_F(DocsKeysTest, PicturesOfCellsShowTheExampleWorkbooks) {
  const std::vector<Picture> pictures = pictures_in(read_text(source_dir / "docs" / "configuration.md"));
  ASSERT_EQ(pictures.size(), 4u) << "brief, buying conditions and two plan sheets";
  for (const Picture& picture : pictures) {
    SCOPED_TRACE("configuration.md line " + std::to_string(picture.line) + ": " + picture.file + " " + picture.sheet);
    auto opened =
        workbook::open_workbook(source_dir / "examples" / "demo" / picture.file, workbook::Mode::cached_values);
    ASSERT_TRUE(opened) << opened.error;
    workbook::Sheet* sheet = opened.workbook->sheet_by_name(picture.sheet);
    ASSERT_NE(sheet, nullptr);
    ASSERT_GT(picture.rows.size(), 2u);
    const std::vector<std::string> header = cells_of(picture.rows[0]);
    int compared = 0;
    for (std::size_t r = 2; r < picture.rows.size(); ++r) {
      const std::vector<std::string> cells = cells_of(picture.rows[r]);
      const auto row = parse_whole(cells.front());
      if (!row) continue;  // a "…" row stands for rows left out
      ASSERT_EQ(cells.size(), header.size()) << picture.rows[r];
      for (std::size_t c = 1; c < cells.size(); ++c) {
        const int col = column_of(header[c]);
        if (col == 0 || cells[c] == "…") continue;  // a column or cell left out
        EXPECT_TRUE(shows(cells[c], sheet->cell(static_cast<int>(*row), col)))
            << cell_name(static_cast<int>(*row), col) << " is pictured as \"" << cells[c] << "\" but holds "
            << text_form(sheet->cell(static_cast<int>(*row), col));
        ++compared;
      }
    }
    EXPECT_GT(compared, 20);
  }
}

// The anchor that a Markdown viewer gives a heading: lower case, blanks as hyphens, other
// punctuation dropped ("Laying out brief.xlsx" -> "laying-out-briefxlsx").
std::string anchor_of(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
      anchor.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    } else if (c == ' ') {
      anchor.push_back('-');
    }
  }
  return anchor;
}

std::set<std::string> anchors_of(const fs::path& document) {
  std::set<std::string> anchors;
  for (const std::string& line : lines_of(read_text(document))) {
    const auto text = line.find_first_not_of('#');
    if (line.starts_with('#') && text != std::string::npos && line[text] == ' ') {
      anchors.insert(anchor_of(trim(line.substr(text))));
    }
  }
  return anchors;
}

TEST_F(DocsKeysTest, LinksOfTheDocumentsLeadToFilesAndHeadings) {
  static const std::regex link(R"(\]\(([^)#]*)(#([^)]*))?\))");
  const fs::path documents[] = {source_dir / "README.md", source_dir / "docs" / "configuration.md",
                                source_dir / "docs" / "output.md", source_dir / "docs" / "developing.md"};
  for (const fs::path& document : documents) {
    const std::string text = read_text(document);
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1].str();
      SCOPED_TRACE(document.filename().string() + ": " + (*it)[0].str());
      if (target.starts_with("http")) continue;
      const fs::path file = target.empty() ? document : document.parent_path() / target;
      ASSERT_TRUE(fs::exists(file)) << file;
      if ((*it)[3].matched) {
        EXPECT_TRUE(anchors_of(file).contains((*it)[3].str()));
      }
    }
  }
}

}  // namespace
}  // namespace spotplan
