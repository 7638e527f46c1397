#include "run/command_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "lp/solver_version.h"

namespace spotplan {
namespace {

// What the options asked for, before they are weighed against each other.
struct Requests {
  bool help = false;
  bool version = false;
  bool check = false;
  std::optional<int> jobs;
};

// Takes an option's value into the requests; what is wrong with it, or nothing.
using TakeValue = std::optional<std::string> (*)(Requests&, std::string_view value);

std::optional<std::string> take_jobs(Requests& requests, std::string_view value) {
  int jobs = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  if (error != std::errc{} || end != value.data() + value.size() || jobs < 1 || jobs > most_jobs) {
    return fmt::format("--jobs takes a whole number of channels from 1 to {}, found \"{}\"", most_jobs, value);
  }
  requests.jobs = jobs;
  return std::nullopt;
}

struct Option {
  std::string_view name;
  bool Requests::*flag;  // an option without a value sets this
  TakeValue take;        // an option with a value (`--name V` or `--name=V`) hands it here
  std::string_view value_name;
  std::string_view missing_value;  // the problem when the value is missing
  std::string_view description;    // for the usage; a line break continues it under itself
};

// Every option the program takes, in the order of the usage.
constexpr Option options[] = {
    {"--check", &Requests::check, nullptr, "", "", "read and check every input, solve nothing, write only the log"},
    {"--jobs", nullptr, take_jobs, "N", "--jobs needs a number of channels",
     "plan at most N channels at once (by default as many as the cores\n"
     "it may run on, fewer when memory would not hold them)"},
    {"--help", &Requests::help, nullptr, "", "", "show this text"},
    {"--version", &Requests::version, nullptr, "", "", "show the versions of spotplan and of the CBC solver"},
};

// After it every argument is a folder, also one that begins with '-' (GNU convention).
constexpr std::string_view end_of_options = "--";

// The option an argument names, and the value it carries after '=' when it has one.
std::pair<const Option*, std::optional<std::string_view>> find_option(std::string_view argument) {
  for (const Option& option : options) {
    if (argument == option.name) return {&option, std::nullopt};
    if (option.take && argument.starts_with(option.name) && argument.size() > option.name.size() &&
        argument[option.name.size()] == '=') {
      return {&option, argument.substr(option.name.size() + 1)};
    }
  }
  return {nullptr, std::nullopt};
}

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

std::string usage_label(const Option& option) {
  return option.value_name.empty() ? std::string(option.name) : fmt::format("{} {}", option.name, option.value_name);
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  Requests requests;
  std::vector<std::string> folders;
  bool options_ended = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (options_ended || !argument.starts_with('-')) {
      folders.push_back(argument);
      continue;
    }
    if (argument == end_of_options) {
      options_ended = true;
      continue;
    }
    const auto [option, attached] = find_option(argument);
    if (!option) return usage_error(fmt::format("unknown option \"{}\"", argument));
    if (!option->take) {
      requests.*option->flag = true;
      continue;
    }
    if (!attached && at + 1 == arguments.size()) return usage_error(std::string(option->missing_value));
    const std::string_view value = attached ? *attached : std::string_view(arguments[++at]);
    if (auto problem = option->take(requests, value)) return usage_error(std::move(*problem));
  }
  if (folders.size() > 1) {
    return usage_error(fmt::format("one campaign folder at most, found {}: \"{}\" and \"{}\"", folders.size(),
                                   folders[0], folders[1]));
  }
  if (!folders.empty() && folders[0].empty()) return usage_error("the campaign folder is an empty name");
  if (requests.help) return only(Action::help);
  if (requests.version) return only(Action::version);
  CommandLine line;
  line.action = requests.check ? Action::check : Action::plan;
  line.jobs = requests.jobs;
  if (!folders.empty()) line.folder = folders[0];
  return line;
}

std::string usage_text() {
  std::string text =
      "Usage: spotplan [--check] [--jobs N] [FOLDER]\n"
      "       spotplan --help | --version\n"
      "\n"
      "Plans the TV campaign of FOLDER (the current folder when none is given).\n"
      "Reads   config.json, brief.xlsx, buying_conditions.xlsx and plan.xlsx;\n"
      "writes  plan_out.xlsx (the plan), plan_report.xlsx (what it bought) and the log\n"
      "        log_YYYY_MM_DD_HH_MM_SS.txt, all in FOLDER.\n"
      "\n";
  std::size_t width = 0;
  for (const Option& option : options) width = std::max(width, usage_label(option).size());
  for (const Option& option : options) {
    std::string_view description = option.description;
    std::string label = usage_label(option);
    for (std::size_t cut = description.find('\n'); !description.empty(); cut = description.find('\n')) {
      text += fmt::format("  {:<{}}  {}\n", label, width, description.substr(0, cut));
      label.clear();
      description = cut == std::string_view::npos ? std::string_view() : description.substr(cut + 1);
    }
  }
  text +=
      "\n"
      "Exit status: 0 the run reached its end (--check: nothing found),\n"
      "1 an error stopped it (--check: an error or a warning), 2 a wrong command line.\n";
  return text;
}

std::string version_text() { return fmt::format("spotplan {}\nCBC {}\n", SPOTPLAN_VERSION, lp::cbc_version()); }

}  // namespace spotplan
