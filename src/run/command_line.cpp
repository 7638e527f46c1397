#include "run/command_line.h"

#include <fmt/format.h>

#include "lp/solver_version.h"

namespace spotplan {

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool check = false;
  std::vector<std::string> folders;
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--check") {
      check = true;
    } else if (argument.starts_with('-')) {
      return {Action::usage_error, "", fmt::format("unknown option \"{}\"", argument)};
    } else {
      folders.push_back(argument);
    }
  }
  if (folders.size() > 1) {
    return {Action::usage_error, "",
            fmt::format("one campaign folder at most, found {}: \"{}\" and \"{}\"", folders.size(), folders[0],
                        folders[1])};
  }
  if (!folders.empty() && folders[0].empty()) return {Action::usage_error, "", "the campaign folder is an empty name"};
  if (help) return {Action::help, "", ""};
  if (version) return {Action::version, "", ""};
  line.action = check ? Action::check : Action::plan;
  if (!folders.empty()) line.folder = folders[0];
  return line;
}

std::string usage_text() {
  return "Usage: spotplan [--check] [FOLDER]\n"
         "       spotplan --help | --version\n"
         "\n"
         "Plans the TV campaign of FOLDER (the current folder when none is given).\n"
         "Reads   config.json, brief.xlsx, buying_conditions.xlsx and plan.xlsx;\n"
         "writes  plan_out.xlsx (the plan), plan_report.xlsx (what it bought) and the log\n"
         "        log_YYYY_MM_DD_HH_MM_SS.txt, all in FOLDER.\n"
         "\n"
         "  --check    read and check every input, solve nothing, write only the log\n"
         "  --help     show this text\n"
         "  --version  show the versions of spotplan and of the CBC solver\n"
         "\n"
         "Exit status: 0 the run reached its end (--check: nothing found),\n"
         "1 an error stopped it (--check: an error or a warning), 2 a wrong command line.\n";
}

std::string version_text() { return fmt::format("spotplan {}\nCBC {}\n", SPOTPLAN_VERSION, lp::cbc_version()); }

}  // namespace spotplan
