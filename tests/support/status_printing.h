// Failed expectations on a status show its name.
#pragma once

#include <ostream>

#include "lp/solver_types.h"

namespace spotplan::lp {

inline void PrintTo(Status status, std::ostream* os) { *os << status_name(status); }

}  // namespace spotplan::lp
