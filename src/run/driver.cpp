#include "run/driver.h"

#include "run/log.h"

namespace spotplan {

void run_driver() { fail("the run driver is not built yet"); }

}  // namespace spotplan
