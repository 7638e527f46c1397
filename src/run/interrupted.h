// What a run that ends before its save tells the planner: nothing was saved, and whether the
// plan_out.xlsx beside it is still the earlier run's plan.
#pragma once

#include <string>

namespace spotplan {

// "Interrupted: nothing was saved; plan_out.xlsx is still the plan of the earlier run", or
// "... there is no plan_out.xlsx yet".
std::string interrupted_message(bool earlier_plan_out);

// From now on, until forgotten, a run ended by SIGINT, SIGTERM or SIGHUP prints the message
// on standard output and appends it to the log file before it ends.
void tell_when_signalled(bool earlier_plan_out);
void forget_when_signalled();

}  // namespace spotplan
