#include "placement/solve.h"

namespace spotplan {

bool is_success_status(const std::string& status_name) {
  return status_name == "Optimal" || status_name == "Integer Feasible";
}

}  // namespace spotplan
