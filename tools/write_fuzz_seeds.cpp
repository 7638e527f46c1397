// Writes the seeds of the fuzz corpora.
//
//   write_fuzz_seeds tests/fuzz/corpus            the workbook target's
//   write_fuzz_seeds --brief tests/fuzz/brief_corpus  the brief target's
//
// The workbook target's seeds are the workbooks of the real-file cases
// (tests/support/real_file_cases). A case that lies in the XML of its parts is written split
// into them, as the fuzz target reads such an input, so that mutations reach the XML; the
// others as the bytes of their file. The brief target's seeds are the example's brief layout
// and brief, and the same brief with one number beyond its range in each kind of place where
// the brief reader checks one, so that mutations start from inputs that reach those checks.
#include <cstdio>
#include <optional>

#include "demo_campaign.h"
#include "fuzz_exercise.h"
#include "support/real_file_cases.h"
#include "support/temp_dir.h"

namespace {

using spotplan::testing::RawPackage;

bool has_fuzz_part_name(std::string_view name) {
  return std::find(std::begin(spotplan::fuzzing::fuzz_part_names), std::end(spotplan::fuzzing::fuzz_part_names),
                   name) != std::end(spotplan::fuzzing::fuzz_part_names);
}

// The parts in the fuzz target's order, or nothing when the package has a part that the
// split form cannot name.
std::optional<std::string> split_form(const RawPackage& package) {
  const auto& parts = package.parts();
  std::vector<std::string> contents;
  std::size_t used = 0;
  for (const char* name : spotplan::fuzzing::fuzz_part_names) {
    const auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == name; });
    contents.push_back(part == parts.end() ? std::string() : part->second);
    if (part != parts.end()) used = contents.size();
  }
  if (used == 0) return std::nullopt;
  for (const auto& [name, content] : parts) {
    if (!has_fuzz_part_name(name)) return std::nullopt;
  }
  std::string joined;
  for (std::size_t i = 0; i < used; ++i) {
    if (i > 0) joined += spotplan::fuzzing::fuzz_part_separator;
    joined += contents[i];
  }
  return joined;
}

void write_workbook_seeds(const std::filesystem::path& folder) {
  for (const auto& c : spotplan::testing::real_file_cases()) {
    const auto split = c.package ? split_form(*c.package) : std::nullopt;
    spotplan::testing::write_file(folder / c.name, split ? *split : c.bytes);
  }
}

// A brief written as the example's is, in split form. The document properties, which no
// reader reads, are left out, and the theme is cut to its frame: mutations of them would
// be wasted.
std::string split_brief(const spotplan::testing::SheetCells& brief) {
  const spotplan::testing::TempDir dir;
  spotplan::demo::write_demo_brief(brief, dir / "brief.xlsx");
  RawPackage package;
  for (const std::string& name : spotplan::testing::package_part_names(dir / "brief.xlsx")) {
    if (has_fuzz_part_name(name)) package.set(name, spotplan::testing::read_package_part(dir / "brief.xlsx", name));
  }
  package.set("xl/theme/theme1.xml",
              "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\">"
              "<a:themeElements><a:clrScheme name=\"Office\"/></a:themeElements></a:theme>");
  return *split_form(package);
}

void write_brief_seeds(const std::filesystem::path& folder) {
  const spotplan::demo::DemoCampaign demo = spotplan::demo::demo_campaign();
  const std::string config = spotplan::Json{{"brief", demo.config["brief"]}}.dump(1);
  // Rows of the example's brief: spots 9 to 11, channels 14 to 16, weekly budgets 20.
  struct Seed {
    const char* name;
    int row;
    int col;
    spotplan::Value value;
  };
  const Seed seeds[] = {
      {"demo_parts", 0, 0, {}},
      {"range_spot_duration", 9, 3, std::int64_t{-30}},
      {"range_spot_share", 10, 4, 1e308},
      {"range_client_budget", 14, 4, 2e9},
      {"range_selling_price", 15, 3, -1.0},
      {"range_seasonal_coefficient", 16, 6, 5000.0},
      {"range_grp_target", 14, 8, std::int64_t{-250}},
      {"range_affinity_target", 15, 10, 1e6},
      {"range_length_rule", 16, 14, 1e4},
      {"range_week_budget", 20, 7, -25.0},
  };
  for (const Seed& seed : seeds) {
    spotplan::testing::SheetCells brief = demo.brief;
    if (seed.row > 0) brief.set(seed.row, seed.col, seed.value);
    spotplan::testing::write_file(folder / seed.name,
                                  config + std::string(spotplan::fuzzing::fuzz_part_separator) + split_brief(brief));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool brief = argc == 3 && std::string_view(argv[1]) == "--brief";
  if (argc != 2 && !brief) {
    std::fprintf(stderr, "usage: write_fuzz_seeds [--brief] FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[argc - 1];
  if (brief) {
    write_brief_seeds(folder);
  } else {
    write_workbook_seeds(folder);
  }
  return 0;
}
