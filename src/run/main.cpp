#include <exception>
#include <string>

#include "files/signals.h"
#include "run/driver.h"
#include "runlog/log.h"
#include "runlog/progress.h"

int main() {
  // Interrupted copies and saves leave no temporary file; a file-size limit is an error.
  spotplan::files::install_signal_handlers();
  try {
    try {
      spotplan::run_driver();
    } catch (const std::exception& unexpected) {
      // No input may crash the program: a failure nobody foresaw still ends the run
      // with a message and exit status 1 instead of an abort.
      spotplan::fail(std::string("the run stopped unexpectedly: ") + unexpected.what());
    }
  } catch (const spotplan::RunAborted& aborted) {
    spotplan::clear_progress();
    return aborted.exit_status;
  }
  spotplan::clear_progress();
  return 0;
}
