// The command line: `spotplan [--check] [--jobs N] [--] [FOLDER]`, `spotplan --help`,
// `spotplan --version`; `--` ends the options, so that a folder may begin with '-'.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace spotplan {

enum class Action {
  plan,         // plan the campaign of the folder
  check,        // read and check everything a run would use, solve and write nothing
  help,         // the usage on standard output
  version,      // the versions of spotplan and of the solver
  usage_error,  // the problem and the usage on the error stream, exit status 2
};

struct CommandLine {
  Action action = Action::plan;
  std::string folder;       // the campaign folder; empty for the current folder
  std::string error;        // what is wrong, for a usage error
  std::optional<int> jobs;  // --jobs N: channels planned at once
};

// The arguments after the program's name.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The most channels that --jobs may ask for at once.
inline constexpr int most_jobs = 1024;

// The exit status of a wrong command line.
inline constexpr int usage_exit_status = 2;

std::string usage_text();
std::string version_text();

}  // namespace spotplan
