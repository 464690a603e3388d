// The AIStrategicArea and AILandingZone console objects and the AI object's
// map, mesh and debug commands, each statement through the real console over
// the AI that AI.reset and AI.init make, on a small flat level: the answers
// the console gives, the files the commands write, and the strategic-area
// script that saveAll writes and that a fresh AI runs back into the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/navigation/SearchTypeContext.h"
#include "ai/bot/navigation/StrategicGrid.h"
#include "engine/core/BuildProfile.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGameServer.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/ai/bot/ConsoleSteps.h"
#include "tests/ai/bot/PathLevel.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::ks::ai::areacommands {
namespace {

namespace world = tes2::world;
namespace fs = std::filesystem;

// A server game whose level folder is "Level/" in the working folder; no
// material of its ground gives damage.
class LevelGame final : public test::AILevelGame {
 public:
  LevelGame() {
    server.levelPath = "Level/";
    server.damagingMaterial = -1;
  }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == world::IID_IGameServer ? &server : nullptr;
  }
  test::TestGameServer server;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* const c_unknown = "Error: Unknown object or method!";

// The vehicle types and the one search map of the level, as its AI script
// gives them; the maps are built, or loaded when they were built before.
const char* const c_levelSetUp[] = {
    "aiSettings.setNVehiclesTypes 3",
    "aiSettings.setVehicle 0 Tank",
    "aiSettings.setVehicle 1 Jeep",
    "aiSettings.setVehicle 2 Boat",
    "aiSettings.setWorldMapSize 128 128",
    "AI.init 0",
    "AI.addSearchMap Infantry 0 1 45 0.5 0.5 1.5 1",
    "AI.addSearchType Soldier 0 0",
    "AI.setMapSpawnPoints 0 64/64",
};

class AreaConsole : public test::PathLevelTest, protected test::ConsoleSteps {
 protected:
  AreaConsole() {
    world::g_game = &game;
    m_previousTerrain = tes2::geom::gTerrain;
    tes2::geom::gTerrain = &ground;
    tes2::consoleDictionary().registerCommands(aiCommandList());
    EXPECT_EQ(run("AI.reset"), "AI reseted.");
  }
  ~AreaConsole() override {
    run("AI.kill");
    tes2::consoleDictionary().unregisterCommands(aiCommandList());
    tes2::geom::gTerrain = m_previousTerrain;
    world::g_game = nullptr;
  }

  void setUpLevel(const char* maps) {
    for (const char* statement : c_levelSetUp) EXPECT_EQ(run(statement).rfind("Error", 0), std::string::npos) << statement;
    EXPECT_EQ(run(maps), "");
  }
  PathfindingMapManager& maps() { return *dynamic_cast<PathfindingMapManager*>(getAIPathfinding()); }
  // Whether the strategic map of vehicle 0 holds an area in the level's middle cell.
  bool strategicMapRead() {
    const PathfindingVehicle* vehicle = maps().getVehicle(0);
    return vehicle && vehicle->searchType && vehicle->searchType->grid->cellAt(MapPos{64, 0, 64}).hasArea(0);
  }

  LevelGame game;

 private:
  tes2::geom::ITerrain* m_previousTerrain = nullptr;
};

TEST_F(AreaConsole, SavedAreasRunBackIntoTheSameFile) {
  setUpLevel("AI.createAllMaps");

  expectAnswers({
      {"aiSettings.createVehicleGroup Armour", ""},
      {"aiSettings.createVehicleGroup Light", ""},
      {"aiSettings.addVehicleToVehicleGroup 0 Armour", ""},
      {"aiSettings.addVehicleToVehicleGroup 1 Light", ""},
      {"aiSettings.addVehicleToVehicleGroup 2 Light", ""},
      {"AIStrategicArea.createNewCategory Base", ""},
      {"AIStrategicArea.createNewCategory Town", ""},
      {"AILandingZone.createLandingZone Shore 30/20 10/40 LZZMax", ""},
      {"AIStrategicArea.create b 10/10 20/20 5 Base", "1"},
      {"AIStrategicArea.create a 30/30 40/40 6.5 Town", "1"},
      {"aiStrategicArea.create B 50/50 60/60 7", "1"},
      {"AIStrategicArea.setActive a", "1"},
      {"AIStrategicArea.addNeighbour b", "1"},
      {"AIStrategicArea.addNeighbour b", "1"},
      {"AIStrategicArea.addNeighbour nowhere", "0"},
      {"AIStrategicArea.setSide 2", ""},
      {"AIStrategicArea.setTakeable 2 0", ""},
      {"AIStrategicArea.addObjectTypeFlag Bridge", "4096"},
      {"AIStrategicArea.addObjectTypeFlag ControlPoint", "69632"},
      {"AIStrategicArea.addAllowedUnit Jeep", ""},
      {"AIStrategicArea.addExpelledUnit Tank", ""},
      {"AIStrategicArea.addLandingZoneUnit Boat", ""},
      {"AIStrategicArea.attachLandingZone Shore", ""},
      {"AIStrategicArea.attachLandingZone Nowhere", ""},
      {"AIStrategicArea.listLandingZones", "Shore\n"},
      {"AIStrategicArea.setOrderPosition Soldier 35/36", "1"},
      {"AIStrategicArea.listOrderPositions", "0 Soldier 35/36\n"},
      {"AIStrategicArea.setAreaObjectiveRelation Flag 2.5 a", ""},
      {"AIStrategicArea.vehicleSearchRadius 99", ""},
      {"AIStrategicArea.getNeighbours", "b\nb\n"},
      {"AIStrategicArea.saveAll", "1"},
  });
  const std::string file = "Level/AI/StrategicAreas.con";
  const std::string first = readFile(file);
  EXPECT_EQ(first.rfind("rem *** Create vehicle groups ***\n\naiSettings.createVehicleGroup Armour\n", 0), 0u)
      << first;
  for (const char* line : {"AILandingZone.createLandingZone Shore 10/20 30/40 LZZMax\n",
                           "AIStrategicArea.addNeighbour b\nAIStrategicArea.addNeighbour b\n",
                           "AIStrategicArea.setOrderPosition Soldier 35/36\n", "aiStrategicArea.setSide 2\n",
                           "aiStrategicArea.vehicleSearchRadius 99\n", "aiStrategicArea.setTakeable 2 0\n",
                           "aiStrategicArea.addObjectTypeFlag ControlPoint\n"})
    EXPECT_NE(first.find(line), std::string::npos) << line << first;

  // A fresh AI with the same vehicles and search types, its maps loaded.
  EXPECT_EQ(run("AI.kill"), "AI shut down.");
  EXPECT_EQ(run("AIStrategicArea.list"), "");
  EXPECT_EQ(run("AILandingZone.listZones"), "");
  EXPECT_EQ(run("AIStrategicArea.saveAll"), c_unknown);
  EXPECT_EQ(run("AI.reset"), "AI reseted.");
  setUpLevel("AI.loadMaps");
  std::string output;
  shell.executeText(first, output, false, true, false, true, true);
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
  expectAnswers({
      {"AIStrategicArea.list", "B\na\nb\n"},
      {"AIStrategicArea.setActive a", "1"},
      {"AIStrategicArea.getSide", "2"},
      {"AIStrategicArea.isTakeable 2", "0"},
      {"AIStrategicArea.getNeighbours", "b\nb\n"},
      {"AIStrategicArea.getCategoryName 1", "Town"},
      {"AIStrategicArea.category", "1"},
      {"AIStrategicArea.saveAll", "1"},
  });
  EXPECT_EQ(readFile(file), first);
}

TEST_F(AreaConsole, AreaCommandsAndTheirRefusals) {
  expectAnswers({
      {"AIStrategicArea.getActive", ""},
      {"AIStrategicArea.getNeighbours", ""},
      {"AIStrategicArea.getObjectTypeFlags", "-1"},
      {"AIStrategicArea.getTopLeftCorner", c_unknown},
      {"AIStrategicArea.addObjectTypeFlag Bridge", "-1"},
      {"AIStrategicArea.createNewCategory Base", ""},
      {"AIStrategicArea.createNewCategory Hill", ""},
      {"AIStrategicArea.create b 10/10 20/20 5 Base", "1"},
      {"AIStrategicArea.create a 0/0 3/4 1 Hill", "1"},
      {"AIStrategicArea.create B 0/0 1/1 1 Nowhere", "1"},
      {"AIStrategicArea.category", "0"},
      {"AIStrategicArea.list", "B\na\nb\n"},
      {"AIStrategicArea.getCategoryFromName Base", "0"},
      {"AIStrategicArea.getCategoryFromName Nowhere", "-1"},
      {"AIStrategicArea.getCategoryName 1", "Hill"},
      {"AIStrategicArea.setActive a", "1"},
      {"AIStrategicArea.getActive", "a"},
      {"AIStrategicArea.category", "1"},
      {"AIStrategicArea.category 3", ""},
      {"AIStrategicArea.category", "3"},
      {"AIStrategicArea.getPosition", "3/4"},
      {"AIStrategicArea.getTopLeftCorner", "0/0"},
      {"AIStrategicArea.vehicleSearchRadius", "5"},
      {"AIStrategicArea.getBasicTemperature", "1"},
      {"AIStrategicArea.getTemperature 2", "1"},
      {"AIStrategicArea.getStatus 1", "Neutral"},
      {"AIStrategicArea.getSide", "0"},
      {"AIStrategicArea.addObjectTypeFlag Nowhere", "-1"},
      {"AIStrategicArea.addObjectTypeFlag Base", "8"},
      {"AIStrategicArea.removeObjectTypeFlag Flank", "10"},
      {"AIStrategicArea.removeObjectTypeFlag Flank", "8"},
      {"AIStrategicArea.setObjectTypeFlags 6", "6"},
      {"AIStrategicArea.removeAllObjectTypeFlags", ""},
      {"AIStrategicArea.getObjectTypeFlags", "0"},
      {"AIStrategicArea.setSide 2", ""},
      {"AIStrategicArea.getSide", "2"},
      {"AIStrategicArea.getStatus 1", "Hostile"},
      {"AIStrategicArea.setSide 5", ""},
      {"AIStrategicArea.getSide", "0"},
      {"AIStrategicArea.getStatus 1", "Hostile"},
      {"AIStrategicArea.setStatus 2 Owned", "Owned"},
      {"AIStrategicArea.setStatus 4 Owned", "Unknown"},
      {"AIStrategicArea.setPosition 7/8", "1"},
      {"AIStrategicArea.setTopLeftCorner 1/2", "1"},
      {"AIStrategicArea.getPosition", "7/8"},
      {"AIStrategicArea.vehicleSearchRadius", "5"},
      {"AIStrategicArea.setBasicTemperature 9.5", ""},
      {"AIStrategicArea.getBasicTemperature", "9.5"},
      {"AIStrategicArea.showNeighbours", "0"},
      {"AIStrategicArea.showNeighbours 1", ""},
      {"AIStrategicArea.showNeighbours", "1"},
      {"AIStrategicArea.drawVehicleSearchRadi 1", ""},
      {"AIStrategicArea.drawVehicleSearchRadi", "1"},
      {"AIStrategicArea.enableDebug 1", "1"},
      {"AIStrategicArea.listLandingZones", ""},
      {"AIStrategicArea.listOrderPositions", ""},
      {"AIStrategicArea.setOrderPosition Soldier 1/1", "0"},
      // Sides other than 1 and 2 read and write nothing outside the area.
      {"AIStrategicArea.getStatus 3", "Unknown"},
      {"AIStrategicArea.setTakeable 0 1", ""},
      {"AIStrategicArea.isTakeable 0", "0"},
      {"AIStrategicArea.getTemperature 7", "0"},
      {"AIStrategicArea.getNumberOfPresentUnits 9", "0"},
      {"AIStrategicArea.getNumberOfAssignedUnits 1", "0"},
      {"AIStrategicArea.getCategoryName 99", ""},
      {"AIStrategicArea.getCategoryName -1", ""},
      // A name in use leaves no area active.
      {"AIStrategicArea.create b 0/0 1/1 1", "0"},
      {"AIStrategicArea.setPosition 1/1", c_unknown},
      {"AIStrategicArea.getActive", ""},
      {"AIStrategicArea.setActive nowhere", "0"},
  });
  const std::string mapping = run("AIStrategicArea.getObjectTypeFlagMapping");
  EXPECT_EQ(mapping.rfind("1 Flank\n", 0), 0u);
  EXPECT_EQ(mapping.substr(mapping.size() - 8), "20 East\n");
  EXPECT_EQ(run("AI.kill"), "AI shut down.");
  EXPECT_EQ(run("AIStrategicArea.addAllowedUnit Jeep"), c_unknown) << "needs the AI console";
  EXPECT_EQ(run("AIStrategicArea.list"), "") << "still found: the manager lives for the whole run";
}

TEST_F(AreaConsole, LandingZones) {
  expectAnswers({
      {"AILandingZone.activeZone", "No valid zone is active"},
      {"AILandingZone.minCorner", c_unknown},
      {"AILandingZone.createLandingZone Beach 100/50 20/80 LZXMin", ""},
      {"AILandingZone.listZones", "Beach 20/50 100/80 0\n"},
      {"AILandingZone.activeZone", "Beach"},
      {"AILandingZone.beachDirection", "LZXMin"},
      {"AILandingZone.beachDirection ZMax", ""},
      {"AILandingZone.beachDirection", "LZZMax"},
      {"AILandingZone.beachDirection South", ""},
      {"AILandingZone.beachDirection", "LZUndefined"},
      {"AILandingZone.maxCorner 100/100", ""},
      {"AILandingZone.minCorner 500/500", ""},
      {"AILandingZone.minCorner", "500/500"},
      {"AILandingZone.maxCorner", "100/100"},
      {"AILandingZone.activeZone nope", "No valid zone is active"},
      {"AILandingZone.minCorner", c_unknown},
      {"AILandingZone.createLandingZone Beach 1/2 3/4 2", ""},
      {"AILandingZone.listZones", "Beach 500/500 100/100 4\nBeach 1/2 3/4 2\n"},
      {"AILandingZone.activeZone Beach", "Beach"},
      {"AILandingZone.minCorner", "500/500"},
      {"AILandingZone.createLandingZone Beach 1/2 3/4", "Error: Too few arguments, the min no of arguments is 4!"},
  });
}

TEST_F(AreaConsole, MapMeshAndDebugCommands) {
  for (const char* statement : {"AI.aiMeshRendering", "AI.pathfindingDebugLevel", "AI.compileAIMeshes",
                                "AI.getSearchMapMaxSlope 0"})
    EXPECT_EQ(run(statement), c_unknown) << statement << " before AI.init";
  EXPECT_EQ(run("AI.getVehicleName 0"), "Invalid vehicle id") << "the body exists, the manager not yet";
  // AI.init sizes the grid from the settings; the level is 128 cells square.
  EXPECT_EQ(run("aiSettings.setWorldMapSize 128 128"), "");
  EXPECT_EQ(run("AI.init 0"), "");
  expectAnswers({
      {"AI.aiMeshRendering", "0"},
      {"AI.aiMeshRendering 0", ""},
      {"AI.aiMeshRendering 1", ""},
      {"AI.aiMeshRendering 1", ""},
      {"AI.aiMeshRendering", "1"},
      {"AI.aiMeshRendering 0", ""},
      {"AI.aiMeshRendering", "0"},
      {"AI.pathfindingDebugLevel", "0"},
      {"AI.pathfindingDebugLevel 2", ""},
      {"AI.pathfindingDebugLevel", "2"},
      {"AI.mapObjectLocalRendering", "0"},
      {"AI.mapLandscapeRendering", "1"},
      {"AI.addSearchType Walker", "0"},
      {"AI.getVehicleName 0", "Walker (Not used)"},
      {"AI.getVehicleLocalMapName 0", "Vehicle is not used"},
      {"AI.addSearchMap Infantry 0 1 45 0.5 0.5 1.5", "Error: Too few arguments, the min no of arguments is 8!"},
      {"AI.addSearchMap Infantry 0 1 45 0.5 0.5 1.5 1", ""},
      {"AI.getSearchMapMaxSlope 0", "0.785398"},
      {"AI.getWaterCutOffDepth 0", "1e+09"},
      {"AI.getWaterDepth 1", "0"},
      {"AI.addSearchType Soldier 0 0", "1"},
      {"AI.addSearchType Medic 0 0", "0"},
      {"AI.getVehicleStrategicMapName 1", "Soldier"},
      {"AI.getVehicleStrategicMapName 2", "Soldier"},
      {"AI.getVehicleLocalMapName 2", "Infantry"},
      // Levels the map does not keep, and names that would leave the folder.
      {"AI.addSearchType Ghost 0", "0"},
      {"AI.addSearchType Deep 0 3", "0"},
      {"AI.addSearchType ../x 0 0", "0"},
      {"AI.getVehicleName 3", "Invalid vehicle id"},
      {"AI.addSearchMap ../x 0 1 45 0.5 0.5 1.5 1", ""},
      {"AI.getSearchMapMaxSlope 1", "0"},
      {"AI.setLocalLevelCost 1 7", ""},
      {"AI.setSmoothingLevel 1 3", ""},
      {"AI.getSmoothingLevel 1", "0"},
      {"AI.setMapSpawnPoints 0 64/64", ""},
      {"AI.createAllMaps", ""},
  });
  ASSERT_NE(maps().getVehicle(1), nullptr);
  EXPECT_EQ(maps().getVehicle(1)->searchType->context->getLevelCost(), (std::vector<int32_t>{7, 1, 0}));
  for (const char* name : {"InfantryLevel0Map.raw", "InfantryLevel0Map8Bit.raw", "InfantryLevel2Map.raw", "Soldier.raw"})
    EXPECT_TRUE(fs::exists(fs::path("Level/Pathfinding") / name)) << name;
  EXPECT_FALSE(fs::exists("Level/x.raw"));
  EXPECT_FALSE(fs::exists("Level/xLevel0Map.raw"));

  // A fresh AI loads what was built; its strategic areas then take positions on the map.
  EXPECT_EQ(run("AI.kill"), "AI shut down.");
  EXPECT_EQ(run("AI.reset"), "AI reseted.");
  setUpLevel("AI.loadMaps");
  EXPECT_TRUE(strategicMapRead());
  expectAnswers({
      {"AI.validateMaps", ""},
      {"AIStrategicArea.create a 0/0 10/10 1", "1"},
      {"AIStrategicArea.setOrderPosition Soldier 12/13", "1"},
      {"AIStrategicArea.listOrderPositions", "0 Soldier 12/13\n"},
      {"AI.clearMaps", ""},
      {"AI.getVehicleName 0", "Invalid vehicle id"},
      {"AI.addSearchMap Infantry 0 1 45 0.5 0.5 1.5 1", ""},
      {"AI.getSearchMapMaxSlope 0", "0.785398"},
  });

  // Without one level file the load stops before the strategic maps, and
  // says so in the game's own profile (a server's output).
  ASSERT_TRUE(fs::remove("Level/Pathfinding/InfantryLevel1Map.raw"));
  EXPECT_EQ(run("AI.kill"), "AI shut down.");
  EXPECT_EQ(run("AI.reset"), "AI reseted.");
  {
    ASSERT_EQ(tes2::getBuildProfile(), tes2::BuildProfile::Game);
    tes2::test::LogCapture log;
    setUpLevel("AI.loadMaps");
    const std::vector<std::string> texts = log.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Pathfinding maps missing or unreadable in Level/Pathfinding/"), 1)
        << testing::PrintToString(texts);
  }
  EXPECT_FALSE(strategicMapRead());
  EXPECT_EQ(run("AI.loadSearchTypes"), "");
  EXPECT_TRUE(strategicMapRead()) << "the strategic map itself was readable";
}

// The converter reads "AIMeshes/*.sm" of the working folder.
TEST_F(AreaConsole, CompileAIMeshesWithoutMeshes) {
  EXPECT_EQ(run("AI.init 0"), "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(run("AI.compileAIMeshes"), "");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("No *.sm files in AIMeshes directory!\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("AIMeshes"));
}

}  // namespace
}  // namespace orka::ks::ai::areacommands
