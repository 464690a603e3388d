// The sample level's generated HUD map: written beside the level's height
// map, the level's size, and north (high z) at the top, so the lowest ground
// of the height map is drawn where the HUD puts that place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/MemoryStream.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/TextureHandlers.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

using tes2::MemoryTexture2D;
using tes2::TargaHandler;

constexpr int c_side = 256;

TEST(LevelMaker, TheHudMapIsTheTerrainFromAboveNorthUp) {
  orka::test::TempDir dir("level-maker");
  ASSERT_TRUE(dir.ok());
  const std::string command = std::string("'") + KESTAL_MAKE_LEVEL + "' '" + dir.str() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::string heights, picture;
  ASSERT_TRUE(orka::test::readWholeFile(dir.at("Heightmap.raw"), heights));
  ASSERT_EQ(heights.size(), 2u * c_side * c_side);
  ASSERT_TRUE(orka::test::readWholeFile(dir.at("Textures/InGameMap.tga"), picture));

  auto* stream = new tes2::io::MemoryStream();
  stream->write(picture.data(), static_cast<uint32_t>(picture.size()));
  stream->seek(0, 0);
  TargaHandler handler;
  tes2::ITextureDescription* description = handler.load(stream);
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->getWidth(), static_cast<uint32_t>(c_side));
  EXPECT_EQ(description->getHeight(), static_cast<uint32_t>(c_side));
  description->release();
  stream->seek(0, 0);
  auto* texture = new MemoryTexture2D();
  ASSERT_TRUE(texture->create(c_side, c_side, 1, tes2::TF_RGB_888));
  ASSERT_TRUE(handler.loadInto(stream, texture));
  stream->release();

  // The basin's floor: the lowest sample, rows of the height map by z.
  auto sample = [&](int x, int z) {
    const size_t i = 2 * (static_cast<size_t>(z) * c_side + static_cast<size_t>(x));
    return static_cast<uint8_t>(heights[i]) | static_cast<uint8_t>(heights[i + 1]) << 8;
  };
  int lowX = 0, lowZ = 0;
  for (int z = 0; z < c_side; ++z)
    for (int x = 0; x < c_side; ++x)
      if (sample(x, z) < sample(lowX, lowZ)) {
        lowX = x;
        lowZ = z;
      }
  // The feature is off the middle row, so a flipped map would show something else there.
  ASSERT_GT(std::abs(lowZ - (c_side - 1 - lowZ)), 20) << lowZ;

  // Low flat ground is sand; blue, green, red in the texture's bytes.
  auto isSand = [&](int u, int v) {
    const uint8_t* p = texture->getData() + 3 * (static_cast<size_t>(v) * c_side + static_cast<size_t>(u));
    return std::abs(p[2] - 194) <= 4 && std::abs(p[1] - 179) <= 4 && std::abs(p[0] - 128) <= 4;
  };
  EXPECT_TRUE(isSand(lowX, c_side - 1 - lowZ)) << "the basin at the row of its z counted from the top";
  EXPECT_FALSE(isSand(lowX, lowZ)) << "the map is not upside down";
  texture->release();
}

}  // namespace
}  // namespace orka::ks
