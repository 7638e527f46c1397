#pragma once

namespace spotplan {

// One whole planning run in the current folder, from config.json to plan_out.xlsx.
// Ends by RunAborted (exit status 1) when a failure stops the run.
void run_driver();

}  // namespace spotplan
