// Fuzzes reading config.json and the brief with it. An input is the text of config.json, the
// line "====", then the brief workbook in the form that the workbook target takes (a zip file,
// or the XML parts of a package separated by "\n====\n"). Every input must end in a BriefInfo
// or in a message that ends the run; anything else (a crash, a leak, an exception that no
// message names, a hang) is a finding. Run it with -close_fd_mask=3: each refused input writes
// its message to the console.
#include <stdlib.h>

#include <cstdint>
#include <string_view>
#include <system_error>

#include "fuzz_exercise.h"
#include "inputs/brief_reader.h"
#include "inputs/config.h"
#include "runlog/log.h"
#include "scratch_folder.h"

namespace {

const std::filesystem::path& folder() { return spotplan::fuzzing::scratch_folder("brief-fuzz"); }

void read_brief(const std::filesystem::path& config, const std::filesystem::path& brief) {
  using namespace spotplan;
  const Json conf = read_config(config.string());
  const Json& b_conf = require_object(conf, "brief", "");
  auto opened = workbook::open_workbook(brief, workbook::Mode::cached_values);
  if (!opened) fail(opened.error);
  (void)dump(extract_brief(opened.workbook->active_sheet(), b_conf));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spotplan::set_log_file_name((folder() / "log.txt").string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view separator = "\n====\n";
  const auto end = input.find(separator);
  const auto config = folder() / "config.json";
  const auto brief = folder() / "brief.xlsx";
  const std::string_view config_text = input.substr(0, end);
  std::ofstream(config, std::ios::binary | std::ios::trunc)
      .write(config_text.data(), static_cast<std::streamsize>(config_text.size()));
  spotplan::fuzzing::write_fuzz_input(end == std::string_view::npos ? "" : input.substr(end + separator.size()), brief);
  try {
    read_brief(config, brief);
  } catch (const spotplan::RunAborted&) {
    // A message ended the run, as it should.
  }
  // The messages of a million runs would fill the disk.
  std::error_code ignored;
  std::filesystem::remove(folder() / "log.txt", ignored);
  return 0;
}
