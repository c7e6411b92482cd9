#include <gtest/gtest.h>
TEST(LongRun, Placeholder) {}
