#pragma once

#include <string>

namespace spotplan::lp {

// The version of the CBC library that the program runs with, such as "2.10.8".
std::string cbc_version();

}  // namespace spotplan::lp
