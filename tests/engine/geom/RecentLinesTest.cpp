#include "engine/geom/RecentLines.h"

#include <gtest/gtest.h>

using orka::tes2::geom::RecentLines;
using Lines = std::vector<std::string>;

namespace {

TEST(RecentLinesTest, KeepsTheFiveNewestOldestFirst) {
  RecentLines lines;
  EXPECT_EQ(lines.getLines(), Lines(5));
  lines.add("A", 1);
  lines.add("B", 1);
  EXPECT_EQ(lines.getLines(), (Lines{"", "", "", "A", "B"}));
  RecentLines seven;
  for (int i = 1; i <= 7; ++i) seven.add("L" + std::to_string(i), 1);
  EXPECT_EQ(seven.getLines(), (Lines{"L3", "L4", "L5", "L6", "L7"}));
  seven.add("", 1);
  EXPECT_EQ(seven.getLines(), (Lines{"L4", "L5", "L6", "L7", ""}));
}

}  // namespace
