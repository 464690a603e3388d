// The sample mod's HUD pictures as the build makes them: every picture the HUD
// node and the pages load, and every team picture the level's soldier skins
// name, reads as a texture of its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/MemoryStream.h"
#include "engine/rend/TextureHandlers.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2 {
namespace {

const std::string c_skins = ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/objects/Players.con";

class HudPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.ok());
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not available";
    // With ImageMagick there the script must succeed: a failing drawing is a fault, not a skip.
    const std::string command = "bash '" + ORKA_SOURCE_DIR + "/scripts/make-hud-pictures.sh' '" + m_dir.str() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // The picture's size as the texture handler of its kind reads it; 0 x 0 when it does not.
  std::pair<uint32_t, uint32_t> size(const std::string& name) {
    std::string bytes;
    if (!test::readWholeFile(m_dir.str() + "/Menu/Texture/" + name, bytes)) return {0, 0};
    auto* stream = new io::MemoryStream();
    stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->seek(0, 0);
    const bool dds = name.size() > 4 && name.compare(name.size() - 4, 4, ".dds") == 0;
    ITextureHandler* handler = dds ? static_cast<ITextureHandler*>(new DdsHandler()) : new TargaHandler();
    std::pair<uint32_t, uint32_t> found{0, 0};
    if (ITextureDescription* description = handler->load(stream)) {
      found = {description->getWidth(), description->getHeight()};
      description->release();
    }
    handler->release();
    stream->release();
    return found;
  }

  test::TempDir m_dir{"hud-pictures"};
};

TEST_F(HudPictures, WhatTheHudLoadsIsThereAtItsSize) {
  const struct {
    const char* name;
    uint32_t side;
  } pictures[] = {
      {"Minimap/Icon_mapbar_small.tga", 256},
      {"Minimap/map_dot.tga", 16},
      {"Minimap/map_circle.tga", 32},
      {"Minimap/minimap_icon_ring_32x32.tga", 32},
      {"Minimap/minimap_icon_soldier_16x16.tga", 16},
      {"conp_neutral.tga", 32},
      {"Minimap/map_medic.tga", 16},
      {"Minimap/map_engineer.tga", 16},
      {"Minimap/artillery_minimap_camview_128x128.tga", 128},
      {"Submarine/sonar.tga", 128},
      {"Minimap/Objectives/Objective000.dds", 32},
      {"Minimap/Objectives/Objective012.dds", 32},
      {"Minimap/Objectives/Objective025.dds", 32},
      {"Minimap/Objectives/Objective037.dds", 32},
      {"Minimap/Objectives/Objective050.dds", 32},
      {"Minimap/Objectives/Objective062.dds", 32},
      {"Minimap/Objectives/Objective075.dds", 32},
      {"Minimap/Objectives/Objective087.dds", 32},
      {"Minimap/Objectives/Objective100.dds", 32},
      // The firearms' default scope picture.
      {"sniper.tga", 512},
  };
  for (const auto& p : pictures) EXPECT_EQ(size(p.name), std::make_pair(p.side, p.side)) << p.name;
}

// The build packs the pictures its list names: the script makes exactly those.
TEST_F(HudPictures, TheScriptMakesWhatTheBuildPacks) {
  std::string listed;
  ASSERT_TRUE(test::readWholeFile(KESTAL_HUD_PICTURE_LIST, listed));
  std::set<std::string> expected;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) expected.insert(line);
  const std::filesystem::path root = m_dir.str() + "/Menu/Texture";
  std::set<std::string> made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file()) made.insert(entry.path().lexically_relative(root).generic_string());
  EXPECT_EQ(made, expected);
}

TEST_F(HudPictures, TheSkinsPicturesAndTheirBasesAreThere) {
  std::string script;
  ASSERT_TRUE(test::readWholeFile(c_skins, script));
  const std::regex line(R"(ObjectTemplate\.(minimapIcon|controlPointIcon|ticketIcon|teamFlagIcon) (\S+))");
  std::vector<std::string> names;
  for (std::sregex_iterator it(script.begin(), script.end(), line), end; it != end; ++it) {
    names.push_back((*it)[2]);
    // The HUD loads a control point's base as "Baseflag_" (team 1) or "baseflag_" (team 2) + its name;
    // the menu archive finds names whatever their case.
    if ((*it)[1] == "controlPointIcon") names.push_back("baseflag_" + (*it)[2].str());
  }
  ASSERT_EQ(names.size(), 10u) << "two skins, four pictures and a base each";
  for (const std::string& name : names) EXPECT_NE(size(name).first, 0u) << name;
}

// The pictures the in-game screens name and those the sample level's weapons,
// vehicles and kits name for them (cross-hairs, kit pictures): each is made.
TEST_F(HudPictures, ThePicturesTheInGameScreensAndTheLevelNameAreThere) {
  const std::string objects = ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/objects/";
  const std::pair<std::string, std::regex> sources[] = {
      {ORKA_SOURCE_DIR + "/mods/Kestal/MenuText/InGame.menu", std::regex(R"re("(?:Picture|Fill picture|Mouse over picture|Clicked picture)" "([^"]+)")re")},
      {objects + "Arms.con", std::regex(R"(ObjectTemplate\.crossHairIcon (\S+))")},
      {objects + "Vehicles.con", std::regex(R"(ObjectTemplate\.crossHairIcon (\S+))")},
      {objects + "Planes.con", std::regex(R"(ObjectTemplate\.crossHairIcon (\S+))")},
      {objects + "Players.con", std::regex(R"(ObjectTemplate\.setKitIcon \d+ (\S+))")}};
  for (const auto& [file, line] : sources) {
    std::string text;
    ASSERT_TRUE(test::readWholeFile(file, text)) << file;
    int named = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it, ++named)
      EXPECT_NE(size((*it)[1]).first, 0u) << (*it)[1] << " named by " << file;
    EXPECT_GT(named, 0) << file;
  }
}

// A 32-bit picture's opaque pixels, row by row from the top, as its header's
// row order places them (rows run from the bottom unless bit 5 says otherwise).
struct Opaque {
  bool topFirst = false;
  std::vector<std::string> rows;  // '#' opaque, '.' clear
};

Opaque opaqueRows(const std::string& path) {
  std::string b;
  Opaque found;
  if (!test::readWholeFile(path, b) || b.size() < 18 || b[2] != 2 || uint8_t(b[16]) != 32) return found;
  const uint32_t width = uint8_t(b[12]) | uint8_t(b[13]) << 8, height = uint8_t(b[14]) | uint8_t(b[15]) << 8;
  const size_t start = 18 + uint8_t(b[0]);
  if (b.size() < start + size_t(width) * height * 4) return found;
  found.topFirst = (uint8_t(b[17]) & 0x20) != 0;
  found.rows.assign(height, std::string(width, '.'));
  for (uint32_t r = 0; r < height; ++r)
    for (uint32_t x = 0; x < width; ++x)
      if (uint8_t(b[start + (size_t(r) * width + x) * 4 + 3]) > 127)
        found.rows[found.topFirst ? r : height - 1 - r][x] = '#';
  return found;
}

size_t opaqueCount(const std::string& row) { return size_t(std::count(row.begin(), row.end(), '#')); }

// ImageMagick writes rows from the top; a picture that does not say so is
// read upside down (the heart stands on its point, the pointer's tip is at
// the bottom). Both picture scripts' pictures are checked.
TEST_F(HudPictures, EveryPictureStandsTheRightWayUp) {
  const std::string command = "bash '" + ORKA_SOURCE_DIR + "/scripts/make-menu-pictures.sh' '" + m_dir.str() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.str() + "/Menu/Texture"))
    if (entry.path().extension() == ".tga") {
      ++pictures;
      EXPECT_TRUE(opaqueRows(entry.path().string()).topFirst) << entry.path();
    }
  EXPECT_GT(pictures, 40);

  // The heart: its two lobes wide at the top, its point a few pixels at the bottom.
  const Opaque heart = opaqueRows(m_dir.str() + "/Menu/Texture/Hud/heart.tga");
  ASSERT_EQ(heart.rows.size(), 16u);
  size_t widest = 0, last = 0;
  for (size_t r = 0; r < heart.rows.size(); ++r) {
    if (opaqueCount(heart.rows[r]) > opaqueCount(heart.rows[widest])) widest = r;
    if (opaqueCount(heart.rows[r]) > 0) last = r;
  }
  EXPECT_LT(widest, 8u);
  EXPECT_GE(last, 12u);
  EXPECT_LE(opaqueCount(heart.rows[last]), 4u);

  // The pointer's tip at the top left, its tail below.
  const Opaque pointer = opaqueRows(m_dir.str() + "/Menu/Texture/mouse_s2.tga");
  ASSERT_EQ(pointer.rows.size(), 32u);
  EXPECT_EQ(pointer.rows[1][1], '#');
  EXPECT_EQ(pointer.rows[30][1], '.');
}

}  // namespace
}  // namespace orka::tes2
