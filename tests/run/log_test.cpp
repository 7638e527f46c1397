#include "run/log.h"

#include <gtest/gtest.h>

namespace spotplan {
TEST(Sepline, Is35Hyphens) { EXPECT_EQ(sepline(), std::string(35, '-')); }
}  // namespace spotplan
