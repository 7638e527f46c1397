#include "lp/solver_version.h"

#include <Cbc_C_Interface.h>

namespace spotplan::lp {

// Asked of the loaded library rather than taken from its headers: the shared library
// may be newer than the one the program was built against.
std::string cbc_version() { return Cbc_getVersion(); }

}  // namespace spotplan::lp
