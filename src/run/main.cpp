#include "run/driver.h"
#include "run/log.h"

int main() {
  try {
    spotplan::run_driver();
  } catch (const spotplan::RunAborted& aborted) {
    return aborted.exit_status;
  }
  return 0;
}
