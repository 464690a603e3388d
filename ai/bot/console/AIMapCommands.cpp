// The pathfinding map commands of the AI console object: a level's AI script
// describes its search maps and vehicles with them and has the maps built,
// loaded or checked. Those that read or change one search map or the build
// passes need the pathfinding; the rest go through the AI console body, which
// checks the indices. Reports of the build, load and check are not printed.
#include <sstream>
#include <string>
#include <vector>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/navigation/PathfindingMapManager.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

tes2::ConsoleObject s_aiMapObject("AI", c_aiOperatorAccess, true);

IAIPathfindingSetup& setup() { return *getAIPathfindingSetup(); }
AIConsole& body() { return *AIConsole::instance(); }

// The map drawing bits, one property each.
template <int Bit>
AIConsoleFunction mapDrawingProperty(const char* name) {
  return AIConsoleFunction(
      aiCommandList(), name, CKProperty, "bool", [](ConsoleFunction& c) { c.setResultBool(setup().getMapDrawingBit(Bit)); },
      [](ConsoleFunction& c) { setup().setMapDrawingBit(Bit, c.argBool(0)); }, aiPathfindingExists);
}

AIConsoleFunction s_landscape = mapDrawingProperty<0>("mapLandscapeRendering");
AIConsoleFunction s_flooding = mapDrawingProperty<1>("mapFloodingRendering");
AIConsoleFunction s_objects = mapDrawingProperty<2>("mapObjectsRendering");
AIConsoleFunction s_triRemoval = mapDrawingProperty<3>("mapTriRemovalRendering");
AIConsoleFunction s_objectLocal = mapDrawingProperty<4>("mapObjectLocalRendering");

AIConsoleFunction s_aiMeshRendering(
    aiCommandList(), "aiMeshRendering", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(setup().getAIMeshDrawing()); },
    [](ConsoleFunction& c) { setup().setAIMeshDrawing(c.argBool(0)); }, aiPathfindingExists);
AIConsoleFunction s_debugLevel(
    aiCommandList(), "pathfindingDebugLevel", CKProperty, "tes2::uint",
    [](ConsoleFunction& c) { c.setResultUInt(setup().getDebugLevel()); },
    [](ConsoleFunction& c) { setup().setDebugLevel(c.argUInt(0)); }, aiPathfindingExists);
// Writes the level's AI mesh files: scripts only.
tes2::ConsoleObject s_aiMeshWriterObject("AI", tes2::c_fullAccess, true);
AIConsoleFunction s_compileAIMeshes(aiCommandList(), "compileAIMeshes", CKMethod, "void", {}, 0, 0,
                                    [](ConsoleFunction&) { setup().compileAIMeshes(); }, aiPathfindingExists);
tes2::ConsoleObject s_aiMapAgainObject("AI", c_aiOperatorAccess, true);

// One float of one search map: the manager ignores an index out of range.
using MapSetter = void (IAIPathfindingSetup::*)(int32_t, float);
using MapGetter = float (IAIPathfindingSetup::*)(int32_t);

template <MapSetter Set>
AIConsoleFunction mapSetter(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {"tes2::uint", "float"}, 2, 2,
                           [](ConsoleFunction& c) {
                             if (c.argUInt(0) <= uint32_t(INT32_MAX)) (setup().*Set)(int32_t(c.argUInt(0)), c.argFloat(1));
                           },
                           aiPathfindingExists);
}

template <MapGetter Get>
AIConsoleFunction mapGetter(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "float", {"tes2::uint"}, 1, 1,
                           [](ConsoleFunction& c) {
                             c.setResultFloat(c.argUInt(0) <= uint32_t(INT32_MAX) ? (setup().*Get)(int32_t(c.argUInt(0)))
                                                                                   : 0.0f);
                           },
                           aiPathfindingExists);
}

AIConsoleFunction s_setMaxSlope = mapSetter<&IAIPathfindingSetup::setSearchMapMaxSlope>("setSearchMapMaxSlope");
AIConsoleFunction s_getMaxSlope = mapGetter<&IAIPathfindingSetup::getSearchMapMaxSlope>("getSearchMapMaxSlope");
AIConsoleFunction s_setWaterDepth = mapSetter<&IAIPathfindingSetup::setWaterDepth>("setWaterDepth");
AIConsoleFunction s_getWaterDepth = mapGetter<&IAIPathfindingSetup::getWaterDepth>("getWaterDepth");
AIConsoleFunction s_setCutOff = mapSetter<&IAIPathfindingSetup::setWaterCutOffDepth>("setWaterCutOffDepth");
AIConsoleFunction s_getCutOff = mapGetter<&IAIPathfindingSetup::getWaterCutOffDepth>("getWaterCutOffDepth");
AIConsoleFunction s_setBrush = mapSetter<&IAIPathfindingSetup::setBrush>("setBrush");
AIConsoleFunction s_getBrush = mapGetter<&IAIPathfindingSetup::getBrush>("getBrush");

// --- Through the AI console body ---

AIConsoleFunction s_addSearchMap(
    aiCommandList(), "addSearchMap", CKMethod, "void",
    {"std::string", "bool", "float", "float", "float", "float", "float", "bool", "int", "int"}, 8, 10,
    [](ConsoleFunction& c) {
      const int32_t first = c.argumentCount() > 8 ? c.argInt(8) : 0;
      const int32_t last = c.argumentCount() > 9 ? c.argInt(9) : 2;
      body().addSearchMap(c.argText(0), c.argBool(1), c.argFloat(2), c.argFloat(3), c.argFloat(4), c.argFloat(5),
                          c.argFloat(6), c.argBool(7), first, last);
    },
    aiConsoleExists);
AIConsoleFunction s_addSearchType(aiCommandList(), "addSearchType", CKMethod, "bool", {"std::string", "int", "int"}, 1,
                                  3,
                                  [](ConsoleFunction& c) {
                                    const int32_t map = c.argumentCount() > 1 ? c.argInt(1) : -1;
                                    const int32_t level = c.argumentCount() > 2 ? c.argInt(2) : -1;
                                    c.setResultBool(body().addSearchType(c.argText(0), map, level));
                                  },
                                  aiConsoleExists);
AIConsoleFunction s_setMapSpawnPoints(
    aiCommandList(), "setMapSpawnPoints", CKMethod, "void", {"int", "std::string"}, 2, 2,
    [](ConsoleFunction& c) {
      std::vector<tes2::Vec2> points;
      std::istringstream in(c.argText(1));
      readMapPointList(in, points);
      body().setMapSpawnPoints(c.argInt(0), points);
    },
    aiConsoleExists);
AIConsoleFunction s_numAStarResources(
    aiCommandList(), "numAStarResources", CKProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(body().numAStarResources()); },
    [](ConsoleFunction& c) { body().numAStarResources(c.argInt(0)); }, aiConsoleExists);
AIConsoleFunction s_setSmoothing(aiCommandList(), "setSmoothing", CKMethod, "void", {"tes2::uint", "tes2::uint"}, 2, 2,
                                 [](ConsoleFunction& c) { body().setSmoothing(int32_t(c.argUInt(0)), int32_t(c.argUInt(1))); },
                                 aiConsoleExists);
AIConsoleFunction s_getSmoothing(aiCommandList(), "getSmoothing", CKMethod, "tes2::uint", {"tes2::uint"}, 1, 1,
                                 [](ConsoleFunction& c) { c.setResultUInt(uint32_t(body().getSmoothing(int32_t(c.argUInt(0))))); },
                                 aiConsoleExists);
AIConsoleFunction s_setSmoothingLevel(
    aiCommandList(), "setSmoothingLevel", CKMethod, "void", {"tes2::uint", "tes2::uint"}, 2, 2,
    [](ConsoleFunction& c) { body().setSmoothingLevel(int32_t(c.argUInt(0)), int32_t(c.argUInt(1))); }, aiConsoleExists);
AIConsoleFunction s_getSmoothingLevel(
    aiCommandList(), "getSmoothingLevel", CKMethod, "tes2::uint", {"tes2::uint"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultUInt(uint32_t(body().getSmoothingLevel(int32_t(c.argUInt(0))))); },
    aiConsoleExists);
AIConsoleFunction s_setLocalLevelCost(
    aiCommandList(), "setLocalLevelCost", CKMethod, "void", {"tes2::uint", "std::string"}, 2, 2,
    [](ConsoleFunction& c) {
      std::vector<uint32_t> costs;
      std::istringstream in(c.argText(1));
      readUIntList(in, costs);
      body().setLocalLevelCost(int32_t(c.argUInt(0)), costs);
    },
    aiConsoleExists);
AIConsoleFunction s_getVehicleName(aiCommandList(), "getVehicleName", CKMethod, "std::string", {"int"}, 1, 1,
                                   [](ConsoleFunction& c) { c.setResultText(body().getVehicleName(uint32_t(c.argInt(0)))); },
                                   aiConsoleExists);
AIConsoleFunction s_getVehicleLocalMapName(
    aiCommandList(), "getVehicleLocalMapName", CKMethod, "std::string", {"int"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultText(body().getVehicleLocalMapName(uint32_t(c.argInt(0)))); }, aiConsoleExists);
AIConsoleFunction s_getVehicleStrategicMapName(
    aiCommandList(), "getVehicleStrategicMapName", CKMethod, "std::string", {"int"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultText(body().getVehicleStrategicMapName(uint32_t(c.argInt(0)))); },
    aiConsoleExists);

// The commands without arguments.
template <void (AIConsole::*Run)()>
AIConsoleFunction plainCommand(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {}, 0, 0,
                           [](ConsoleFunction&) { (body().*Run)(); }, aiConsoleExists);
}

// The commands of one vehicle.
template <void (AIConsole::*Run)(int32_t)>
AIConsoleFunction vehicleCommand(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "void", {"tes2::uint"}, 1, 1,
                           [](ConsoleFunction& c) {
                             if (c.argUInt(0) <= uint32_t(INT32_MAX)) (body().*Run)(int32_t(c.argUInt(0)));
                           },
                           aiConsoleExists);
}

AIConsoleFunction s_clearMaps = plainCommand<&AIConsole::clearMaps>("clearMaps");
// The map makers write the level's map files: scripts only.
tes2::ConsoleObject s_aiMapWriterObject("AI", tes2::c_fullAccess, true);
AIConsoleFunction s_createAllMaps = plainCommand<&AIConsole::createAllMaps>("createAllMaps");
AIConsoleFunction s_createAllSearchMaps = plainCommand<&AIConsole::createAllSearchMaps>("createAllSearchMaps");
AIConsoleFunction s_createAllSearchTypes = plainCommand<&AIConsole::createAllSearchTypes>("createAllSearchTypes");
AIConsoleFunction s_createMaps = vehicleCommand<&AIConsole::createMaps>("createMaps");
AIConsoleFunction s_createSearchMaps = vehicleCommand<&AIConsole::createSearchMaps>("createSearchMaps");
AIConsoleFunction s_createSearchTypes = vehicleCommand<&AIConsole::createSearchTypes>("createSearchTypes");
tes2::ConsoleObject s_aiMapReaderObject("AI", c_aiOperatorAccess, true);
AIConsoleFunction s_loadMaps = plainCommand<&AIConsole::loadMaps>("loadMaps");
AIConsoleFunction s_loadSearchMaps = plainCommand<&AIConsole::loadSearchMaps>("loadSearchMaps");
AIConsoleFunction s_loadSearchTypes = plainCommand<&AIConsole::loadSearchTypes>("loadSearchTypes");
AIConsoleFunction s_validateMaps = plainCommand<&AIConsole::validateMaps>("validateMaps");

}  // namespace

}  // namespace orka::ks::ai
