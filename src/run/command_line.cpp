#include "run/command_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "lp/solver_version.h"

namespace spotplan {
namespace {

// What the options asked for, before they are weighed against each other.
struct Requests {
  bool help = false;
  bool version = false;
  bool check = false;
};

struct Option {
  std::string_view name;
  bool Requests::*request;
  std::string_view description;  // for the usage
};

// Every option the program takes, in the order of the usage.
constexpr Option options[] = {
    {"--check", &Requests::check, "read and check every input, solve nothing, write only the log"},
    {"--help", &Requests::help, "show this text"},
    {"--version", &Requests::version, "show the versions of spotplan and of the CBC solver"},
};

// After it every argument is a folder, also one that begins with '-' (GNU convention).
constexpr std::string_view end_of_options = "--";

const Option* find_option(std::string_view argument) {
  const auto* found = std::find_if(std::begin(options), std::end(options),
                                   [argument](const Option& option) { return option.name == argument; });
  return found == std::end(options) ? nullptr : found;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  Requests requests;
  std::vector<std::string> folders;
  bool options_ended = false;
  for (const std::string& argument : arguments) {
    if (options_ended || !argument.starts_with('-')) {
      folders.push_back(argument);
    } else if (argument == end_of_options) {
      options_ended = true;
    } else if (const Option* option = find_option(argument)) {
      requests.*option->request = true;
    } else {
      return {Action::usage_error, "", fmt::format("unknown option \"{}\"", argument)};
    }
  }
  if (folders.size() > 1) {
    return {Action::usage_error, "",
            fmt::format("one campaign folder at most, found {}: \"{}\" and \"{}\"", folders.size(), folders[0],
                        folders[1])};
  }
  if (!folders.empty() && folders[0].empty()) return {Action::usage_error, "", "the campaign folder is an empty name"};
  if (requests.help) return {Action::help, "", ""};
  if (requests.version) return {Action::version, "", ""};
  CommandLine line;
  line.action = requests.check ? Action::check : Action::plan;
  if (!folders.empty()) line.folder = folders[0];
  return line;
}

std::string usage_text() {
  std::string text =
      "Usage: spotplan [--check] [FOLDER]\n"
      "       spotplan --help | --version\n"
      "\n"
      "Plans the TV campaign of FOLDER (the current folder when none is given).\n"
      "Reads   config.json, brief.xlsx, buying_conditions.xlsx and plan.xlsx;\n"
      "writes  plan_out.xlsx (the plan), plan_report.xlsx (what it bought) and the log\n"
      "        log_YYYY_MM_DD_HH_MM_SS.txt, all in FOLDER.\n"
      "\n";
  std::size_t width = 0;
  for (const Option& option : options) width = std::max(width, option.name.size());
  for (const Option& option : options) text += fmt::format("  {:<{}}  {}\n", option.name, width, option.description);
  text +=
      "\n"
      "Exit status: 0 the run reached its end (--check: nothing found),\n"
      "1 an error stopped it (--check: an error or a warning), 2 a wrong command line.\n";
  return text;
}

std::string version_text() { return fmt::format("spotplan {}\nCBC {}\n", SPOTPLAN_VERSION, lp::cbc_version()); }

}  // namespace spotplan
