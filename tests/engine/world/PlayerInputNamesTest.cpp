#include <sstream>

#include <gtest/gtest.h>

#include "engine/world/PlayerInputNames.h"

namespace orka::tes2::world {
namespace {

TEST(PlayerInputNamesTest, ReaderTakesOnlyTheBareExactName) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"PIPitch", 1},   {"  PIYaw rest", 0}, {"PINone", 52}, {"PIZoomMap", 51},
               {"pitch", -1},    {"piPitch", -1},     {"c_PIPitch", -1},
               {"PIRadio1", -1}, {"", -1},            {"PIShowScoreBoard", -1}};
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    int32_t value = 7;
    readPlayerInputMap(in, value);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(PlayerInputNamesTest, WriterGivesTheConstantFormAndNothingForGaps) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{1, "c_PIPitch"}, {52, "c_PINone"}, {44, "c_PISayAll"}, {30, ""}, {43, ""}, {49, ""},
               {53, ""},         {-1, ""}};
  for (const auto& c : cases) {
    std::ostringstream out;
    writePlayerInputMap(out, c.value);
    EXPECT_EQ(out.str(), c.text) << c.value;
  }
  // The written form does not read back through the reader.
  std::istringstream in("c_PINone");
  int32_t value = 0;
  readPlayerInputMap(in, value);
  EXPECT_EQ(value, -1);
}

}  // namespace
}  // namespace orka::tes2::world
