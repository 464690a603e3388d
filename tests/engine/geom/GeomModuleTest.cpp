#include <gtest/gtest.h>

// The geometry library links and its test executable runs.
TEST(GeomModule, Links) { SUCCEED(); }
