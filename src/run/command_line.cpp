#include "run/command_line.h"

#include <fmt/format.h>

#include <charconv>
#include <utility>

#include "lp/solver_version.h"

namespace spotplan {
namespace {

CommandLine usage_error(std::string why) {
  CommandLine line;
  line.action = Action::usage_error;
  line.error = std::move(why);
  return line;
}

CommandLine only(Action action) {
  CommandLine line;
  line.action = action;
  return line;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool check = false;
  std::vector<std::string> folders;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "--jobs" || argument.starts_with("--jobs=")) {
      const bool separate = argument == "--jobs";
      if (separate && at + 1 == arguments.size()) return usage_error("--jobs needs a number of channels");
      const std::string value = separate ? arguments[++at] : argument.substr(7);
      int jobs = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (error != std::errc{} || end != value.data() + value.size() || jobs < 1 || jobs > most_jobs) {
        return usage_error(
            fmt::format("--jobs takes a whole number of channels from 1 to {}, found \"{}\"", most_jobs, value));
      }
      line.jobs = jobs;
    } else if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--check") {
      check = true;
    } else if (argument.starts_with('-')) {
      return usage_error(fmt::format("unknown option \"{}\"", argument));
    } else {
      folders.push_back(argument);
    }
  }
  if (folders.size() > 1) {
    return usage_error(fmt::format("one campaign folder at most, found {}: \"{}\" and \"{}\"", folders.size(),
                                   folders[0], folders[1]));
  }
  if (!folders.empty() && folders[0].empty()) return usage_error("the campaign folder is an empty name");
  if (help) return only(Action::help);
  if (version) return only(Action::version);
  line.action = check ? Action::check : Action::plan;
  if (!folders.empty()) line.folder = folders[0];
  return line;
}

std::string usage_text() {
  return "Usage: spotplan [--check] [--jobs N] [FOLDER]\n"
         "       spotplan --help | --version\n"
         "\n"
         "Plans the TV campaign of FOLDER (the current folder when none is given).\n"
         "Reads   config.json, brief.xlsx, buying_conditions.xlsx and plan.xlsx;\n"
         "writes  plan_out.xlsx (the plan), plan_report.xlsx (what it bought) and the log\n"
         "        log_YYYY_MM_DD_HH_MM_SS.txt, all in FOLDER.\n"
         "\n"
         "  --check    read and check every input, solve nothing, write only the log\n"
         "  --jobs N   plan at most N channels at once (by default as many as the cores\n"
         "             it may run on, fewer when memory would not hold them)\n"
         "  --help     show this text\n"
         "  --version  show the versions of spotplan and of the CBC solver\n"
         "\n"
         "Exit status: 0 the run reached its end (--check: nothing found),\n"
         "1 an error stopped it (--check: an error or a warning), 2 a wrong command line.\n";
}

std::string version_text() { return fmt::format("spotplan {}\nCBC {}\n", SPOTPLAN_VERSION, lp::cbc_version()); }

}  // namespace spotplan
