#include "run/driver.h"
#include "run/log.h"
#include "run/progress.h"

int main() {
  try {
    spotplan::run_driver();
  } catch (const spotplan::RunAborted& aborted) {
    spotplan::clear_progress();
    return aborted.exit_status;
  }
  spotplan::clear_progress();
  return 0;
}
