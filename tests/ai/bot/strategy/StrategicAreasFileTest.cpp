// The strategic areas file: built through the console's bodies, written,
// run again into a fresh AI by a small line runner (the console objects'
// commands in the file, with the console's quoting) and written again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ai/bot/AIMainDoubles.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/core/AIText.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/io/IoGlobals.h"
#include "engine/world/IGameServer.h"
#include "tests/common/TempDir.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;

namespace {

// A server game whose level lives in a folder of the test.
class LevelGame final : public test::AILevelGame {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == world::IID_IGameServer ? &server : nullptr;
  }
  test::TestGameServer server;
};

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string token;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      token = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      size_t end = line.find(' ', i);
      if (end == std::string::npos) end = line.size();
      token = line.substr(i, end - i);
      i = end;
    }
    out.push_back(token);
  }
  return out;
}

tes2::Vec3 slashed(const std::string& text) {
  tes2::Vec3 v;
  char slash;
  std::istringstream in(text);
  in >> v.x >> slash >> v.y;
  if (in >> slash) in >> v.z;
  return v;
}

tes2::Pos2 pos2(const std::string& text) {
  tes2::Vec3 v = slashed(text);
  return {v.x, v.y};
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Carries out the file's commands through the bodies the console objects bind.
void runScript(const std::string& text, AIConsole& console, AISettings& settings) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> t = tokens(line);
    if (t.empty() || t[0] == "rem") continue;
    const std::string command = lower(t[0]);
    if (command == "aisettings.createvehiclegroup") {
      settings.createVehicleGroup(t.at(1));
    } else if (command == "aisettings.addvehicletovehiclegroup") {
      settings.addVehicleToVehicleGroup(std::atoi(t.at(1).c_str()), t.at(2));
    } else if (command == "aistrategicarea.createnewcategory") {
      console.createCategory(t.at(1));
    } else if (command == "aistrategicarea.create") {
      console.createStrategicArea(t.at(1), pos2(t.at(2)), pos2(t.at(3)), std::stof(t.at(4)),
                                  t.size() > 5 ? t[5] : std::string());
    } else if (command == "ailandingzone.createlandingzone") {
      LandingZoneDirection direction = LZUndefined;
      std::istringstream(t.at(4)) >> direction;
      getLandingZoneManager().createLandingZone(t.at(1), pos2(t.at(2)), pos2(t.at(3)), direction);
    } else if (command == "aistrategicarea.setactive") {
      console.setActiveStrategicArea(t.at(1));
    } else if (command == "aistrategicarea.addallowedvehiclegroup") {
      console.addAllowedVehicleGroup(t.at(1));
    } else if (command == "aistrategicarea.addexpelledunit") {
      console.addExpelledUnit(t.at(1));
    } else if (command == "aistrategicarea.addlandingzoneunit") {
      console.addLandingZoneUnit(t.at(1));
    } else if (command == "aistrategicarea.attachlandingzone") {
      console.attachLandingZone(t.at(1));
    } else if (command == "aistrategicarea.addneighbour") {
      console.addNeighbour(t.at(1));
    } else if (command == "aistrategicarea.addobjecttypeflag") {
      AIStrategicObject::StrategicObjectType type{};
      std::istringstream(t.at(1)) >> type;
      console.addObjectTypeFlag(type);
    } else if (command == "aistrategicarea.setorderposition") {
      console.setOrderPosition(t.at(1), pos2(t.at(2)));
    } else if (command == "aistrategicarea.setside") {
      console.setSide(std::atoi(t.at(1).c_str()));
    } else if (command == "aistrategicarea.vehiclesearchradius") {
      console.setVehicleSearchRadius(std::stof(t.at(1)));
    } else if (command == "aistrategicarea.settakeable") {
      console.setTakeable(std::atoi(t.at(1).c_str()), t.at(2) != "0");
    } else if (command == "aistrategicarea.setareaobjectiverelation") {
      getStrategicAreaManager().setAreaObjectiveRelation(t.at(1), std::stof(t.at(2)), t.at(3));
    } else {
      ADD_FAILURE() << "unknown line: " << line;
    }
  }
}

class StrategicAreasFile : public ::testing::Test {
 protected:
  StrategicAreasFile() {
    world::g_game = &game;
    previousManager = tes2::io::g_fileManager;
    fileSystem = new tes2::io::Win32FileSystem();
    manager = new tes2::io::FileManager();
    manager->setFileSystem(fileSystem);
    tes2::io::g_fileManager = manager;
    game.server.levelPath = dir.str() + "/level/";
    startAI();
  }
  ~StrategicAreasFile() override {
    stopAI();
    tes2::io::g_fileManager = previousManager;
    manager->release();
    fileSystem->release();
    world::g_game = nullptr;
  }

  // A fresh AI: settings with the level's vehicle types, empty area and
  // zone managers, pathfinding with two search maps.
  void startAI() {
    getStrategicAreaManager().clearAll();
    getLandingZoneManager().clear();
    settings = std::make_unique<AISettings>();
    settings->setNVehiclesTypes(3);
    settings->setVehicle(0, "Tank");
    settings->setVehicle(1, "Jeep");
    settings->setVehicle(2, "Landing Boat");
    console = std::make_unique<AIConsole>();
    auto made = std::make_unique<test::RecordingParts>(log, counter);
    parts = made.get();
    console->setAIMain(std::make_unique<AIMain>(std::move(made), counter));
    parts->pathfinding->searchMaps = 3;
    parts->pathfinding->vehicles = {{"Ground", true, "", "", 0, 0}, {"Sea", false, "", "", 0, 0}};
  }
  void stopAI() {
    console.reset();
    settings.reset();
    getStrategicAreaManager().clearAll();
    getLandingZoneManager().clear();
  }

  void buildLevel() {
    settings->createVehicleGroup("Armour");
    settings->createVehicleGroup("Light");
    settings->createVehicleGroup("Boats \"fast\"");
    settings->addVehicleToVehicleGroup(0, "Armour");
    settings->addVehicleToVehicleGroup(1, "Light");
    settings->addVehicleToVehicleGroup(2, "Boats \"fast\"");
    console->createCategory("Base");
    console->createCategory("Town Square");
    getLandingZoneManager().createLandingZone("Shore", {10, 20}, {30.5f, 40}, LZZMax);
    console->createStrategicArea("b", {100, 250.5f}, {120, 260}, 50, "Base");
    console->setVehicleSearchRadius(50.3f);
    console->addAllowedUnit("Jeep");
    console->addExpelledUnit("Tank");
    console->addLandingZoneUnit("Landing Boat");
    console->attachLandingZone("Shore");
    console->setOrderPosition("Ground", {1, 2});
    console->setSide(2);
    console->setTakeable(1, false);
    console->createStrategicArea("A", {0, 0}, {30, 40}, 50, "Town Square");
    console->setVehicleSearchRadius(50.2f);
    console->addObjectTypeFlag(AIStrategicObject::StrategicObjectType(3));
    console->createStrategicArea("a", {1, 1}, {2, 2}, 8, "Base");
    console->addNeighbour("A");
    console->addNeighbour("b");
    console->setTakeable(2, false);
    getStrategicAreaManager().setAreaObjectiveRelation("Radar Hill", 2.5f, "A");
    getStrategicAreaManager().setAreaObjectiveRelation("Bridge", 1, "b");
  }

  std::string savedFile() { return orka::test::readWholeFile(game.server.levelPath + "AI/StrategicAreas.con"); }

  LevelGame game;
  orka::test::TempDir dir{"orka-strategic-areas"};
  tes2::io::IFileManager* previousManager = nullptr;
  tes2::io::IFileSystem* fileSystem = nullptr;
  tes2::io::FileManager* manager = nullptr;
  test::CallLog log;
  test::FakeCounter counter;
  test::RecordingParts* parts = nullptr;
  std::unique_ptr<AISettings> settings;
  std::unique_ptr<AIConsole> console;
};

TEST_F(StrategicAreasFile, SavedFileRunsBackIntoTheSameFile) {
  ASSERT_TRUE(dir.ok());
  buildLevel();
  ASSERT_TRUE(console->saveStrategicAreas());
  const std::string first = savedFile();
  ASSERT_FALSE(first.empty());

  stopAI();
  startAI();
  runScript(first, *console, *settings);
  ASSERT_TRUE(console->saveStrategicAreas());
  EXPECT_EQ(savedFile(), first);
  EXPECT_EQ(getStrategicAreaManager().getAreaByName("b")->allowedGroups, 2);
  const auto& relations = getStrategicAreaManager().getObjectiveRelations();
  ASSERT_EQ(relations.size(), 2u);
  EXPECT_EQ(relations.at("Radar Hill"), std::make_pair(2.5f, std::string("A")));
  // An AI shut down forgets them with the areas.
  stopAI();
  EXPECT_TRUE(getStrategicAreaManager().getObjectiveRelations().empty());
  startAI();
}

// Order positions are written per search type in use, whichever search map
// it runs on: the level's jeep and soldier share the first of two maps, and
// the boat, after a vehicle without a map, has the second.
TEST_F(StrategicAreasFile, OrderPositionsFollowTheSearchTypesNotTheMaps) {
  parts->pathfinding->searchMaps = 2;
  parts->pathfinding->vehicles = {{"Soldier", true, "", "", 0, 0},
                                  {"Jeep", true, "", "", 1, 1},
                                  {"Plane", false, "", "", 0, 0},
                                  {"Boat", true, "", "", 0, 0}};
  console->createStrategicArea("Quay", {0, 0}, {30, 40}, 10, "");
  console->setOrderPosition("Boat", {5, 6});
  const std::string text = console->strategicAreasText();
  EXPECT_NE(text.find("AIStrategicArea.setOrderPosition Soldier 30/40\nAIStrategicArea.setOrderPosition Jeep 30/40\n"
                      "AIStrategicArea.setOrderPosition Boat 5/6\naiStrategicArea.setSide 0\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("setOrderPosition Plane"), std::string::npos) << text;
}

TEST_F(StrategicAreasFile, SectionsAndLines) {
  buildLevel();
  const std::string text = console->strategicAreasText();
  EXPECT_EQ(text.rfind("rem *** Create vehicle groups ***\n\naiSettings.createVehicleGroup Armour\n", 0), 0u);
  // Names with blanks or quotes are quoted; the quote becomes '_'.
  EXPECT_NE(text.find("aiSettings.createVehicleGroup \"Boats _fast_\"\n\nrem * add vehicles to the groups *\n\n"
                      "aiSettings.addVehicleToVehicleGroup 0 Armour\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n\n\nrem *** Create categories ***\n\naiStrategicArea.createNewCategory Base\n"
                      "aiStrategicArea.createNewCategory \"Town Square\"\n\nrem *** Create strategic areas ***\n"
                      "aiStrategicArea.create A 0/0 30/40 50 \"Town Square\"\n\n"
                      "aiStrategicArea.create a 1/1 2/2 8 Base\n\n"
                      "aiStrategicArea.create b 100/250.5 120/260 50 Base\n\n"
                      "AILandingZone.createLandingZone Shore 10/20 30.5/40 LZZMax\n\n"),
            std::string::npos);
  EXPECT_NE(text.find("aiStrategicArea.setActive b\nAIStrategicArea.addAllowedVehicleGroup Light\n"
                      "AIStrategicArea.addExpelledUnit Tank\nAIStrategicArea.addLandingZoneUnit \"Landing Boat\"\n"
                      "AIStrategicArea.attachLandingZone Shore\nAIStrategicArea.setOrderPosition Ground 1/2\n"
                      "aiStrategicArea.setSide 2\naiStrategicArea.vehicleSearchRadius 50.3\n"
                      "aiStrategicArea.setTakeable 1 0\n\n"),
            std::string::npos);
  // 50.2 against the radius 50: no radius line; every group allowed: no group line;
  // takeable by both: no takeable line.
  EXPECT_NE(text.find("aiStrategicArea.setActive A\naiStrategicArea.addObjectTypeFlag "), std::string::npos);
  const size_t areaA = text.find("aiStrategicArea.setActive A\n");
  const std::string blockA = text.substr(areaA, text.find("\n\n", areaA) - areaA);
  EXPECT_EQ(blockA.find("vehicleSearchRadius"), std::string::npos);
  EXPECT_EQ(blockA.find("addAllowedVehicleGroup"), std::string::npos);
  EXPECT_EQ(blockA.find("setTakeable"), std::string::npos);
  EXPECT_NE(text.find("aiStrategicArea.setActive a\nAIStrategicArea.addNeighbour A\nAIStrategicArea.addNeighbour b\n"
                      "AIStrategicArea.setOrderPosition Ground 2/2\naiStrategicArea.setSide 0\n"
                      "aiStrategicArea.setTakeable 2 0\n\n"),
            std::string::npos);
  // The unused "Sea" vehicle and the third map without a vehicle write no order position.
  EXPECT_EQ(text.find("setOrderPosition Sea"), std::string::npos);
  // The objective relations close the file, in name order.
  const std::string relations = "AIStrategicArea.setAreaObjectiveRelation Bridge 1 b\n"
                                "AIStrategicArea.setAreaObjectiveRelation \"Radar Hill\" 2.5 A\n\n";
  ASSERT_GE(text.size(), relations.size());
  EXPECT_EQ(text.substr(text.size() - relations.size()), relations) << text;
}

TEST_F(StrategicAreasFile, AllowedGroupMaskWritesItsGroups) {
  settings->createVehicleGroup("G0");
  settings->createVehicleGroup("G1");
  settings->createVehicleGroup("G2");
  console->createStrategicArea("x", {0, 0}, {0, 0}, 1, "");
  getStrategicAreaManager().getAreaByName("x")->allowedGroups = 5;
  const std::string text = console->strategicAreasText();
  EXPECT_NE(text.find("aiStrategicArea.setActive x\nAIStrategicArea.addAllowedVehicleGroup G0\n"
                      "AIStrategicArea.addAllowedVehicleGroup G2\nAIStrategicArea.setOrderPosition"),
            std::string::npos)
      << text;
}

TEST_F(StrategicAreasFile, WithoutGroupsOrAreas) {
  console->createCategory("Base");
  EXPECT_EQ(console->strategicAreasText(), "rem *** Create strategic areas ***\n");
  console->createStrategicArea("z", {0, 0}, {0, 0}, 1, "Base");
  const std::string text = console->strategicAreasText();
  EXPECT_EQ(text.rfind("rem *** Create strategic areas ***\naiStrategicArea.create z 0/0 0/0 1 Base\n\n", 0), 0u);
}

TEST_F(StrategicAreasFile, UnopenableFileAnswersFalse) {
  tes2::io::g_fileManager = nullptr;
  EXPECT_FALSE(console->saveStrategicAreas());
  tes2::io::g_fileManager = manager;
  game.server.levelPath = "/proc/no-such-level/";
  EXPECT_FALSE(console->saveStrategicAreas());
}

TEST(AIText, NumbersAndTokens) {
  EXPECT_EQ(formatShortFloat(250.5), "250.5");
  EXPECT_EQ(formatShortFloat(1234567.0), "1.23457e+06");
  EXPECT_EQ(formatShortFloat(0.0001), "0.0001");
  EXPECT_EQ(formatShortFloat(-2048.0), "-2048");
  EXPECT_EQ(scriptToken("Plain"), "Plain");
  EXPECT_EQ(scriptToken("two words"), "\"two words\"");
  EXPECT_EQ(scriptToken("tab\there"), "\"tab_here\"");
  EXPECT_EQ(scriptToken(""), "\"\"");
}

}  // namespace
