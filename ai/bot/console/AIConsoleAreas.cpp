// The console bodies that build the strategic areas and the one that writes
// them back as the level's "AI/StrategicAreas.con".
#include <cmath>
#include <sstream>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/core/AIText.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"

namespace orka::ks::ai {

namespace {

StrategicArea* activeArea() { return getStrategicAreaManager().getActiveArea(); }

int vehicleTypeOf(const std::string& name) {
  IAISettings* settings = IAISettings::instance();
  return settings ? settings->getVehicleId(name) : -1;
}

// The masks hold 32 types or groups.
uint32_t bitOf(int index) { return index >= 0 && index < 32 ? uint32_t(1) << index : 0; }

}  // namespace

void AIConsole::createCategory(const std::string& name) { getStrategicAreaManager().createCategory(name); }

bool AIConsole::createStrategicArea(const std::string& name, const tes2::Pos2& topLeft, const tes2::Pos2& position,
                                    float basicTemperature, const std::string& category) {
  return getStrategicAreaManager().createArea(name, topLeft, position, basicTemperature, category);
}

bool AIConsole::setActiveStrategicArea(const std::string& name) {
  return getStrategicAreaManager().setActiveArea(name);
}

void AIConsole::addAllowedVehicleGroup(const std::string& group) {
  if (StrategicArea* area = activeArea()) area->addAllowedVehicleGroup(group);
}

void AIConsole::addAllowedUnit(const std::string& vehicleType) {
  StrategicArea* area = activeArea();
  const int type = vehicleTypeOf(vehicleType);
  if (area && type != -1) area->addAllowedVehicleType(type);
}

void AIConsole::addExpelledUnit(const std::string& vehicleType) {
  StrategicArea* area = activeArea();
  const int type = vehicleTypeOf(vehicleType);
  if (area && type != -1) area->addExpelledVehicleType(type);
}

void AIConsole::addLandingZoneUnit(const std::string& vehicleType) {
  StrategicArea* area = activeArea();
  const int type = vehicleTypeOf(vehicleType);
  if (area && type != -1) area->addLandingZoneType(type);
}

void AIConsole::attachLandingZone(const std::string& zone) {
  if (StrategicArea* area = activeArea()) area->attachLandingZone(zone);
}

bool AIConsole::addNeighbour(const std::string& name) { return getStrategicAreaManager().addNeighbour(name); }

int32_t AIConsole::addObjectTypeFlag(AIStrategicObject::StrategicObjectType type) {
  return getStrategicAreaManager().addActiveObjectTypeFlag(type);
}

bool AIConsole::setOrderPosition(const std::string& searchType, const tes2::Pos2& position) {
  return getStrategicAreaManager().setOrderPosition(searchType, position);
}

void AIConsole::setSide(int32_t side) {
  if (StrategicArea* area = activeArea()) area->setSide(side);
}

void AIConsole::setVehicleSearchRadius(float radius) {
  if (StrategicArea* area = activeArea()) area->vehicleSearchRadius = radius;
}

void AIConsole::setTakeable(int32_t team, bool takeable) {
  if (StrategicArea* area = activeArea()) area->setTakeable(team, takeable);
}

std::string AIConsole::strategicAreasText() const {
  IAISettings* settings = IAISettings::instance();
  const StrategicAreaManager& areas = getStrategicAreaManager();
  IAIPathfinding* pathfinding = areaPathfinding();
  const int groups = settings ? settings->getNumberOfVehicleGroups() : 0;
  const int types = settings ? settings->getNVehicleTypes() : -1;
  const size_t categories = areas.getCategoryCount();
  std::string groupText, typeText, categoryText;
  std::string areaText = "rem *** Create strategic areas ***\n";
  std::string zoneText, settingText;

  if (groups > 0) {
    groupText = "rem *** Create vehicle groups ***\n\n";
    for (int i = 0; i < groups; ++i)
      groupText += "aiSettings.createVehicleGroup " + scriptToken(settings->getVehicleGroupName(i)) + "\n";
    groupText += "\n";
    typeText = "rem * add vehicles to the groups *\n\n";
    for (int i = 0; i < types; ++i)
      typeText += "aiSettings.addVehicleToVehicleGroup " + std::to_string(i) + " " +
                  scriptToken(settings->getVehicleGroupName(settings->getVehicleGroup(i))) + "\n";
    typeText += "\n\n";
    categoryText = "rem *** Create categories ***\n\n";
    for (size_t i = 0; i < categories; ++i)
      categoryText += "aiStrategicArea.createNewCategory " + scriptToken(areas.getCategoryName(i)) + "\n";
    categoryText += "\n";
  }

  for (const auto& [name, area] : areas.getAreasByName()) {
    areaText += "aiStrategicArea.create " + scriptToken(name) + " " + formatPos2(area->topLeftCorner) + " " +
                formatPos2(area->position[1]) + " " + formatShortFloat(area->basicTemperature);
    // An area without a category has no name to write.
    if (categories > 0 && area->category >= 0 && size_t(area->category) < categories)
      areaText += " " + scriptToken(areas.getCategoryName(size_t(area->category)));
    areaText += "\n\n";

    std::string attach;
    for (const LandingZone* zone : area->landingZones) {
      if (!zone) continue;
      std::ostringstream direction;
      direction << zone->beachDirection;
      zoneText += "AILandingZone.createLandingZone " + scriptToken(zone->name) + " " +
                  formatPos2({zone->xMin, zone->zMin}) + " " + formatPos2({zone->xMax, zone->zMax}) + " " +
                  direction.str() + "\n\n";
      attach += "AIStrategicArea.attachLandingZone " + scriptToken(zone->name) + "\n";
    }

    settingText += "aiStrategicArea.setActive " + scriptToken(name) + "\n";
    if (area->allowedGroups != -1)
      for (int i = 0; i < groups && i < 32; ++i)
        if (uint32_t(area->allowedGroups) & bitOf(i))
          settingText += "AIStrategicArea.addAllowedVehicleGroup " + scriptToken(settings->getVehicleGroupName(i)) +
                         "\n";
    if (area->expelledTypes != 0)
      for (int i = 0; i < types && i < 32; ++i)
        if (area->expelledTypes & bitOf(i))
          settingText += "AIStrategicArea.addExpelledUnit " + scriptToken(settings->getVehicle(i)) + "\n";
    for (int i = 0; i < types && i < 32; ++i)
      if (area->isLandingZoneType(i))
        settingText += "AIStrategicArea.addLandingZoneUnit " + scriptToken(settings->getVehicle(i)) + "\n";
    settingText += attach;
    if (!area->landingZones.empty() && types <= 0) settingText += "AIStrategicArea.addLandingZoneUnit LandingCraft\n";
    for (const StrategicArea* neighbour : area->neighbours)
      settingText += "AIStrategicArea.addNeighbour " + scriptToken(neighbour->getName()) + "\n";
    for (int bit = 1; bit <= 20; ++bit)
      if (area->objectTypes & bitOf(bit)) {
        std::ostringstream type;
        type << AIStrategicObject::StrategicObjectType(bit);
        settingText += "aiStrategicArea.addObjectTypeFlag " + type.str() + "\n";
      }
    if (pathfinding) {
      // Order positions are kept per search type, not per search map: with
      // a second map, a loop over the maps named the search type of the
      // map's number (the jeep's for the boats' map).
      const int32_t vehicles = pathfinding->getNumberOfVehicles();
      for (int32_t i = 0; i < vehicles; ++i) {
        if (!pathfinding->isVehicleUsed(i)) continue;
        settingText += "AIStrategicArea.setOrderPosition " + scriptToken(pathfinding->getVehicleName(i)) + " " +
                       formatPos2(area->getOrderPosition(i, 1)) + "\n";
      }
    }
    settingText += "aiStrategicArea.setSide " + std::to_string(area->getSide()) + "\n";
    if (std::fabs(area->vehicleSearchRadius - area->radius[1]) > 0.25f)
      settingText += "aiStrategicArea.vehicleSearchRadius " + formatShortFloat(area->vehicleSearchRadius) + "\n";
    if (!area->isTakeable(1)) settingText += "aiStrategicArea.setTakeable 1 0\n";
    if (!area->isTakeable(2)) settingText += "aiStrategicArea.setTakeable 2 0\n";
    settingText += "\n";
  }
  // The relations go last, so that the file states them as the level's script did.
  std::string relationText;
  for (const auto& [objective, relation] : areas.getObjectiveRelations())
    relationText += "AIStrategicArea.setAreaObjectiveRelation " + scriptToken(objective) + " " +
                    formatShortFloat(relation.first) + " " + scriptToken(relation.second) + "\n";
  if (!relationText.empty()) relationText += "\n";
  return groupText + typeText + categoryText + areaText + zoneText + settingText + relationText;
}

bool AIConsole::saveStrategicAreas() const {
  if (!tes2::io::g_fileManager) return false;
  tes2::io::IStream* file = tes2::io::g_fileManager->open(aiLevelPath() + "AI/StrategicAreas.con", 0, 2, 0);
  if (!file) return false;
  const std::string text = strategicAreasText();
  const bool written = file->write(text.data(), uint32_t(text.size())) == text.size();
  file->release();
  return written;
}

}  // namespace orka::ks::ai
