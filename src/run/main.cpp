#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "files/signals.h"
#include "run/command_line.h"
#include "run/driver.h"
#include "run/planning_limits.h"
#include "runlog/log.h"
#include "runlog/progress.h"

int main(int argc, char** argv) {
  // Interrupted copies and saves leave no temporary file; a file-size limit is an error.
  spotplan::files::install_signal_handlers();
  const std::vector<std::string> arguments(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
  const spotplan::CommandLine line = spotplan::parse_command_line(arguments);
  switch (line.action) {
    case spotplan::Action::usage_error:
      std::cerr << "spotplan: " << line.error << "\n\n" << spotplan::usage_text();
      return spotplan::usage_exit_status;
    case spotplan::Action::help:
      std::cout << spotplan::usage_text();
      return 0;
    case spotplan::Action::version:
      std::cout << spotplan::version_text();
      return 0;
    case spotplan::Action::plan:
    case spotplan::Action::check:
      break;
  }
  // Every file of the run, the log included (its name holds no folder), is read and
  // written in the campaign folder.
  if (!line.folder.empty() && ::chdir(line.folder.c_str()) != 0) {
    std::cerr << "Error: cannot open the campaign folder " << line.folder << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  const auto mode = line.action == spotplan::Action::check ? spotplan::RunMode::check : spotplan::RunMode::plan;
  // A check reads and writes nothing but its log: in a folder it cannot write in it checks
  // all the same and says at its end that no log was written.
  if (mode == spotplan::RunMode::check) spotplan::continue_without_log_file();
  int exit_status = 0;
  try {
    try {
      exit_status = spotplan::run_driver(mode, spotplan::program_limits(), line.jobs);
    } catch (const std::exception& unexpected) {
      // No input may crash the program: a failure nobody foresaw still ends the run
      // with a message and exit status 1 instead of an abort.
      spotplan::fail(std::string("the run stopped unexpectedly: ") + unexpected.what());
    }
  } catch (const spotplan::RunAborted& aborted) {
    exit_status = aborted.exit_status;
  }
  spotplan::clear_progress();
  if (!spotplan::log_write_failure().empty()) {
    spotplan::log_console_only("No log was written: " + spotplan::log_write_failure());
  }
  return exit_status;
}
