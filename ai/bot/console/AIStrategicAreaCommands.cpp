// The AIStrategicArea console object: a level's strategic-area script builds
// the areas with it, testers read them back, and saveAll writes the script
// again. Everything lives in the strategic area manager, which lasts the whole
// run; most commands act on its active area and are found only while one is
// active. Sides are 1 and 2: another side reads 0, "Unknown" or false and
// changes nothing.
#include <sstream>
#include <string>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/strategy/StrategicAreaManager.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

StrategicAreaManager& areas() { return getStrategicAreaManager(); }
void* activeAreaRecord() { return areas().getActiveArea(); }
bool areaActive() { return activeAreaRecord() != nullptr; }
// Only called by commands whose availability test is areaActive.
StrategicArea& area() { return *areas().getActiveArea(); }
AIConsole& body() { return *AIConsole::instance(); }


std::string statusName(StatusMap::Status status) {
  std::ostringstream out;
  out << status;
  return out.str();
}

// A per-side count; 0 for a side the area keeps none for.
int32_t sideCount(int32_t count) { return count < 0 ? 0 : count; }

// The area's plain values: the two properties and the debug flag of its own.
const AIValueRow c_areaValues[] = {
    {"category", AIValueType::Int, "int", AIValueRow::Property,
     +[](void* record) -> void* { return &static_cast<StrategicArea*>(record)->category; }, areaActive},
    {"vehicleSearchRadius", AIValueType::Float, "float", AIValueRow::Property,
     +[](void* record) -> void* { return &static_cast<StrategicArea*>(record)->vehicleSearchRadius; }, areaActive},
    {"showNeighbours", AIValueType::Bool, "bool", AIValueRow::Property,
     +[](void* record) -> void* { return &static_cast<StrategicArea*>(record)->showNeighbours; }, areaActive},
};

tes2::ConsoleObject s_areaObject("AIStrategicArea", c_aiOperatorAccess, true);

// --- Definition ---

AIConsoleFunction s_create(aiCommandList(), "create", CKMethod, "bool",
                           {"std::string", c_pos2Name, c_pos2Name, "float", "std::string"}, 4, 5,
                           [](ConsoleFunction& c) {
                             const std::string category = c.argumentCount() > 4 ? c.argText(4) : std::string();
                             c.setResultBool(areas().createArea(c.argText(0), c.argVec2(1), c.argVec2(2),
                                                                c.argFloat(3), category));
                           },
                           aiAlways);
AIConsoleFunction s_setActive(aiCommandList(), "setActive", CKMethod, "bool", {"std::string"}, 1, 1,
                              [](ConsoleFunction& c) { c.setResultBool(areas().setActiveArea(c.argText(0))); },
                              aiAlways);
AIConsoleFunction s_createNewCategory(aiCommandList(), "createNewCategory", CKMethod, "void", {"std::string"}, 1, 1,
                                      [](ConsoleFunction& c) { areas().createCategory(c.argText(0)); }, aiAlways);
AIConsoleFunction s_addNeighbour(aiCommandList(), "addNeighbour", CKMethod, "bool", {"std::string"}, 1, 1,
                                 [](ConsoleFunction& c) { c.setResultBool(areas().addNeighbour(c.argText(0))); },
                                 aiAlways);
AIConsoleFunction s_removeAllNeighbours(aiCommandList(), "removeAllNeighbours", CKMethod, "void", {}, 0, 0,
                                        [](ConsoleFunction&) { areas().removeAllNeighbours(); }, aiAlways);
AIConsoleFunction s_setPosition(aiCommandList(), "setPosition", CKMethod, "bool", {c_pos2Name}, 1, 1,
                                [](ConsoleFunction& c) { c.setResultBool(area().setBothPositions(c.argVec2(0))); },
                                areaActive);
AIConsoleFunction s_setTopLeftCorner(
    aiCommandList(), "setTopLeftCorner", CKMethod, "bool", {c_pos2Name}, 1, 1,
    [](ConsoleFunction& c) { c.setResultBool(area().setTopLeftCorner(c.argVec2(0))); }, areaActive);
AIConsoleFunction s_addObjectTypeFlag(
    aiCommandList(), "addObjectTypeFlag", CKMethod, "int", {c_strategicObjectTypeName}, 1, 1,
    [](ConsoleFunction& c) {
      c.setResultInt(areas().addActiveObjectTypeFlag(AIStrategicObject::StrategicObjectType(c.argInt(0))));
    },
    aiAlways);
AIConsoleFunction s_setObjectTypeFlags(
    aiCommandList(), "setObjectTypeFlags", CKMethod, "int", {"int"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultInt(areas().setActiveObjectTypeFlags(c.argInt(0))); }, aiAlways);
AIConsoleFunction s_removeObjectTypeFlag(
    aiCommandList(), "removeObjectTypeFlag", CKMethod, "int", {c_strategicObjectTypeName}, 1, 1,
    [](ConsoleFunction& c) {
      c.setResultInt(areas().toggleActiveObjectTypeFlag(AIStrategicObject::StrategicObjectType(c.argInt(0))));
    },
    aiAlways);
AIConsoleFunction s_removeAllObjectTypeFlags(aiCommandList(), "removeAllObjectTypeFlags", CKMethod, "void", {}, 0, 0,
                                             [](ConsoleFunction&) { areas().clearActiveObjectTypeFlags(); },
                                             aiAlways);
AIConsoleFunction s_setStatus(aiCommandList(), "setStatus", CKMethod, c_statusName, {"int", c_statusName}, 2, 2,
                              [](ConsoleFunction& c) {
                                area().setStatus(c.argInt(0), StatusMap::Status(c.argInt(1)));
                                // What the side now holds: "Unknown" for a side the area has none for.
                                c.setResultText(statusName(area().getStatus(c.argInt(0))));
                              },
                              areaActive);
AIConsoleFunction s_setSide(aiCommandList(), "setSide", CKMethod, "void", {"int"}, 1, 1,
                            [](ConsoleFunction& c) { area().setSide(c.argInt(0)); }, areaActive);
AIConsoleFunction s_setTakeable(aiCommandList(), "setTakeable", CKMethod, "void", {"int", "bool"}, 2, 2,
                                [](ConsoleFunction& c) { area().setTakeable(c.argInt(0), c.argBool(1)); }, areaActive);
AIConsoleFunction s_setBasicTemperature(aiCommandList(), "setBasicTemperature", CKMethod, "void", {"float"}, 1, 1,
                                        [](ConsoleFunction& c) { area().basicTemperature = c.argFloat(0); },
                                        areaActive);
AIConsoleFunction s_setOrderPosition(
    aiCommandList(), "setOrderPosition", CKMethod, "bool", {"std::string", c_pos2Name}, 2, 2,
    [](ConsoleFunction& c) { c.setResultBool(areas().setOrderPosition(c.argText(0), c.argVec2(1))); }, aiAlways);
AIConsoleFunction s_addAllowedUnit(aiCommandList(), "addAllowedUnit", CKMethod, "void", {"std::string"}, 1, 1,
                                   [](ConsoleFunction& c) { body().addAllowedUnit(c.argText(0)); }, aiConsoleExists);
AIConsoleFunction s_addExpelledUnit(aiCommandList(), "addExpelledUnit", CKMethod, "void", {"std::string"}, 1, 1,
                                    [](ConsoleFunction& c) { body().addExpelledUnit(c.argText(0)); }, aiConsoleExists);
AIConsoleFunction s_addAllowedVehicleGroup(
    aiCommandList(), "addAllowedVehicleGroup", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { area().addAllowedVehicleGroup(c.argText(0)); }, areaActive);
AIConsoleFunction s_addLandingZoneUnit(aiCommandList(), "addLandingZoneUnit", CKMethod, "void", {"std::string"}, 1, 1,
                                       [](ConsoleFunction& c) { body().addLandingZoneUnit(c.argText(0)); },
                                       aiConsoleExists);
// An unknown zone attaches nothing and prints nothing.
AIConsoleFunction s_attachLandingZone(aiCommandList(), "attachLandingZone", CKMethod, "void", {"std::string"}, 1, 1,
                                      [](ConsoleFunction& c) { area().attachLandingZone(c.argText(0)); }, areaActive);
AIConsoleFunction s_setAreaObjectiveRelation(
    aiCommandList(), "setAreaObjectiveRelation", CKMethod, "void", {"std::string", "float", "std::string"}, 3, 3,
    [](ConsoleFunction& c) { areas().setAreaObjectiveRelation(c.argText(0), c.argFloat(1), c.argText(2)); }, aiAlways);
// Writes the level's strategic-area script: scripts only.
tes2::ConsoleObject s_areaWriterObject("AIStrategicArea", tes2::c_fullAccess, true);
AIConsoleFunction s_saveAll(aiCommandList(), "saveAll", CKMethod, "bool", {}, 0, 0,
                            [](ConsoleFunction& c) { c.setResultBool(body().saveStrategicAreas()); }, aiConsoleExists);
tes2::ConsoleObject s_areaAgainObject("AIStrategicArea", c_aiOperatorAccess, true);

// --- Queries and debug ---

AIConsoleFunction s_getActive(aiCommandList(), "getActive", CKMethod, "std::string", {}, 0, 0,
                              [](ConsoleFunction& c) { c.setResultText(areas().getActiveAreaName()); }, aiAlways);
AIConsoleFunction s_list(aiCommandList(), "list", CKMethod, "std::string", {}, 0, 0,
                         [](ConsoleFunction& c) { c.setResultText(areas().listAreaNames()); }, aiAlways);
AIConsoleFunction s_getNeighbours(aiCommandList(), "getNeighbours", CKMethod, "std::string", {}, 0, 0,
                                  [](ConsoleFunction& c) { c.setResultText(areas().getNeighbourNames()); }, aiAlways);
AIConsoleFunction s_getPosition(aiCommandList(), "getPosition", CKMethod, c_pos2Name, {}, 0, 0,
                                [](ConsoleFunction& c) { c.setResultVec2(area().position[1]); }, areaActive);
AIConsoleFunction s_getTopLeftCorner(aiCommandList(), "getTopLeftCorner", CKMethod, c_pos2Name, {}, 0, 0,
                                     [](ConsoleFunction& c) { c.setResultVec2(area().topLeftCorner); }, areaActive);
AIConsoleFunction s_getObjectTypeFlags(aiCommandList(), "getObjectTypeFlags", CKMethod, "int", {}, 0, 0,
                                       [](ConsoleFunction& c) { c.setResultInt(areas().getActiveObjectTypeFlags()); },
                                       aiAlways);
AIConsoleFunction s_getObjectTypeFlagMapping(
    aiCommandList(), "getObjectTypeFlagMapping", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(StrategicAreaManager::getObjectTypeFlagMapping()); }, aiAlways);
AIConsoleFunction s_getBasicTemperature(aiCommandList(), "getBasicTemperature", CKMethod, "float", {}, 0, 0,
                                        [](ConsoleFunction& c) { c.setResultFloat(area().basicTemperature); },
                                        areaActive);
AIConsoleFunction s_getTemperature(aiCommandList(), "getTemperature", CKMethod, "float", {"int"}, 1, 1,
                                   [](ConsoleFunction& c) {
                                     const int32_t side = c.argInt(0);
                                     c.setResultFloat(StrategicObject::validSide(side) ? area().getTemperature(side)
                                                                                       : 0.0f);
                                   },
                                   areaActive);
AIConsoleFunction s_getStatus(aiCommandList(), "getStatus", CKMethod, c_statusName, {"int"}, 1, 1,
                              [](ConsoleFunction& c) { c.setResultText(statusName(area().getStatus(c.argInt(0)))); },
                              areaActive);
AIConsoleFunction s_getSide(aiCommandList(), "getSide", CKMethod, "int", {}, 0, 0,
                            [](ConsoleFunction& c) { c.setResultInt(area().getSide()); }, areaActive);
AIConsoleFunction s_isTakeable(aiCommandList(), "isTakeable", CKMethod, "bool", {"int"}, 1, 1,
                               [](ConsoleFunction& c) { c.setResultBool(area().isTakeable(c.argInt(0))); }, areaActive);
AIConsoleFunction s_listOrderPositions(aiCommandList(), "listOrderPositions", CKMethod, "std::string", {}, 0, 0,
                                       [](ConsoleFunction& c) { c.setResultText(areas().listOrderPositions()); },
                                       aiAlways);
AIConsoleFunction s_listLandingZones(aiCommandList(), "listLandingZones", CKMethod, "std::string", {}, 0, 0,
                                     [](ConsoleFunction& c) { c.setResultText(area().listLandingZones()); }, areaActive);

// The four unit counts of one side.
template <int32_t (StrategicArea::*Count)(int32_t) const>
AIConsoleFunction unitCount(const char* name) {
  return AIConsoleFunction(
      aiCommandList(), name, CKMethod, "int", {"int"}, 1, 1,
      [](ConsoleFunction& c) { c.setResultInt(sideCount((area().*Count)(c.argInt(0)))); }, areaActive);
}

AIConsoleFunction s_present = unitCount<&StrategicArea::getNumberOfPresentUnits>("getNumberOfPresentUnits");
AIConsoleFunction s_attackers =
    unitCount<&StrategicArea::getNumberOfAvailableAttackers>("getNumberOfAvailableAttackers");
AIConsoleFunction s_defenders =
    unitCount<&StrategicArea::getNumberOfAvailableDefenders>("getNumberOfAvailableDefenders");
AIConsoleFunction s_assigned = unitCount<&StrategicArea::getNumberOfAssignedUnits>("getNumberOfAssignedUnits");

AIConsoleFunction s_getCategoryName(aiCommandList(), "getCategoryName", CKMethod, "std::string", {"int"}, 1, 1,
                                    [](ConsoleFunction& c) { c.setResultText(areas().getCategoryName(c.argInt(0))); },
                                    aiAlways);
AIConsoleFunction s_getCategoryFromName(
    aiCommandList(), "getCategoryFromName", CKMethod, "int", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultInt(areas().getCategoryIndex(c.argText(0))); }, aiAlways);
AIConsoleFunction s_enableDebug(aiCommandList(), "enableDebug", CKMethod, "bool", {"bool"}, 1, 1,
                                [](ConsoleFunction& c) {
                                  areas().setDebugEnabled(c.argBool(0));
                                  c.setResultBool(areas().isDebugEnabled());
                                },
                                aiAlways);
AIConsoleFunction s_drawVehicleSearchRadi(
    aiCommandList(), "drawVehicleSearchRadi", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(areas().getDrawVehicleSearchRadius()); },
    [](ConsoleFunction& c) { areas().setDrawVehicleSearchRadius(c.argBool(0)); }, aiAlways);

std::vector<std::unique_ptr<AIValueCommand>> s_areaValues = makeValueCommands(c_areaValues, activeAreaRecord);

}  // namespace

}  // namespace orka::ks::ai
