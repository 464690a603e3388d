#include "app/VehiclePageHost.h"

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/RootParent.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EngineTemplate.h"
#include "game/objects/FireArms.h"
#include "game/objects/KsSoldier.h"
#include "game/root/GameHosts.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "menus/KsMenu.h"

namespace orka::ks {

using tes2::world::IObject;
using tes2::world::IPlayer;
using tes2::world::IPlayerControlObject;

namespace {

IPlayerControlObject* controlOf(IObject* object) {
  return object ? tes2::queryAs<IPlayerControlObject>(object, tes2::world::IID_IPlayerControlObject) : nullptr;
}

IPlayerControlObjectTemplate* vehicleTemplateOf(IObject* object) {
  tes2::world::IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
  return objectTemplate
             ? tes2::queryAs<IPlayerControlObjectTemplate>(objectTemplate, IID_IPlayerControlObjectTemplate)
             : nullptr;
}

IPlayer* localPlayer() {
  return tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
}

int32_t teamOf(IPlayer* player) {
  auto* values = tes2::world::gameValuesOf(player);
  return values ? values->getTeam() : 0;
}

// A vehicle's gun as the HUD reads it.
class FireArmsGun final : public IHudVehicleGun {
 public:
  FireArmsGun(FireArmsImpl& gun, FireArmsTemplate& look) : m_gun(gun), m_template(look) {
    m_look.magSize = look.magSize;
    m_look.numOfMag = look.numOfMag;
  }
  std::vector<int32_t> getMagazines() override { return m_gun.getMagazineOwner()->getMagazines(); }
  float getDeviation() override { return m_gun.getDeviation(); }
  float getHeat() override { return m_gun.getHeat(); }
  const HudFireArmTemplate* getHudTemplate() override { return &m_look; }
  std::string getTemplateName() override { return m_template.getName(); }
  float getReloadTimeLeft() override { return m_gun.getReloadTimer(); }
  float getReloadTime() override { return m_template.reloadTime; }
  float getTimeToNextShot() override { return m_gun.getCycleTimer(); }
  float getTimeBetweenShots() override {
    return m_template.roundOfFire > 0.0f ? 1.0f / m_template.roundOfFire : 0.0f;
  }

 private:
  FireArmsImpl& m_gun;
  FireArmsTemplate& m_template;
  HudFireArmTemplate m_look;
};

}  // namespace

bool AppVehiclePageHost::readTemplate(Object* vehicle, bool& controlTemplate, VehicleHudTemplate& values) {
  if (!vehicle || !vehicle->getTemplate()) return false;
  IPlayerControlObjectTemplate* look = vehicleTemplateOf(vehicle);
  controlTemplate = look != nullptr;
  if (!look) return true;
  values.vehicleIcon = look->getVehicleIcon();
  values.numberOfWeaponIcons = look->getNumberOfWeaponIcons();
  values.primaryAmmoBar = look->getPrimaryAmmoBar();
  values.secondaryAmmoBar = look->getSecondaryAmmoBar();
  values.primaryAmmoIcon = look->getPrimaryAmmoIcon();
  values.secondaryAmmoIcon = look->getSecondaryAmmoIcon();
  values.crossHairType = look->getCrossHairType();
  values.crossHairIcon = look->getCrossHairIcon();
  values.vehicleCategory = look->getVehicleCategory();
  values.toolTipType = look->getToolTipType();
  return true;
}

bool AppVehiclePageHost::readSeats(Object* object, std::vector<VehicleSeat>& seats) {
  IPlayerControlObject* root = controlOf(object ? tes2::world::getRootParent(object) : nullptr);
  if (!root) return false;
  seats.clear();
  for (const auto& [number, position] : root->getPositions()) {
    VehicleSeat seat;
    if (position) {
      seat.taken = position->isOccupied();
      if (IPlayer* player = position->getPlayer()) {
        seat.hasPlayer = true;
        seat.playerId = player->getId();
        seat.playerName = player->getName();
        seat.team = teamOf(player);
      }
    }
    // A seat that is no vehicle position has no picture position of its own.
    auto* seatObject = position ? tes2::queryAs<IObject>(position, tes2::world::IID_IObject) : nullptr;
    seat.hasTemplate = seatObject && seatObject->getTemplate();
    if (IPlayerControlObjectTemplate* look = vehicleTemplateOf(seatObject)) {
      seat.dotX = look->getVehicleIconPos().x;
      seat.dotY = look->getVehicleIconPos().y;
    }
    seats.push_back(seat);
  }
  return true;
}

bool AppVehiclePageHost::getLocalPlayer(int32_t& id, int32_t& team) {
  IPlayer* local = localPlayer();
  if (!local) return false;
  id = local->getId();
  team = teamOf(local);
  return true;
}

IVehiclePageHost::Object* AppVehiclePageHost::getLocalVehicle() {
  IPlayer* local = localPlayer();
  IObject* controlled = local ? local->getVehicle() : nullptr;
  return controlled && !dynamic_cast<KsSoldierImpl*>(controlled) ? controlled : nullptr;
}

void AppVehiclePageHost::setPlayerControlMap(const std::string& name, int32_t playerId) {
  if (m_setup) m_setup->setPlayerControlMap(name, playerId);
}

void AppVehiclePageHost::clearMenuTimers() {
  if (menus::KsMenu* menu = menus::menu()) {
    menu->timer = 0;
    menu->cameraTimer = 0;
  }
}

void AppVehiclePageHost::clearVehicleView() {
  if (menus::KsMenu* menu = menus::menu()) menu->clearArtilleryView();
}

bool AppVehiclePageHost::isControlObject(Object* object) { return controlOf(object) != nullptr; }

int32_t AppVehiclePageHost::getObjectId(Object* object) { return object ? object->getId() : -1; }

std::vector<std::unique_ptr<IHudVehicleGun>> AppVehiclePageHost::getGuns(Object* object) {
  std::vector<std::unique_ptr<IHudVehicleGun>> guns;
  IPlayerControlObject* control = controlOf(object);
  if (!control) return guns;
  for (IObject* weapon : control->getWeapons()) {
    if (getTemplateClass(weapon) != CLSID_FireArmsTemplate) continue;
    auto* gun = dynamic_cast<FireArmsImpl*>(weapon);
    auto* look = dynamic_cast<FireArmsTemplate*>(weapon->getTemplate());
    if (gun && look) guns.push_back(std::make_unique<FireArmsGun>(*gun, *look));
  }
  return guns;
}

int32_t AppVehiclePageHost::getTemplateClass(Object* object) {
  tes2::world::IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
  return objectTemplate ? static_cast<int32_t>(objectTemplate->getClassId()) : 0;
}

IVehiclePageHost::Object* AppVehiclePageHost::getFirstChild(Object* object) {
  return object ? object->getFirstChild() : nullptr;
}

IVehiclePageHost::Object* AppVehiclePageHost::getNextSibling(Object* object) {
  return object ? object->getNextSibling() : nullptr;
}

bool AppVehiclePageHost::readEngineHeat(Object* engine, VehicleEngineHeat& heat) {
  auto* found = dynamic_cast<tes2::world::EngineImpl*>(engine);
  auto* look = found ? dynamic_cast<tes2::world::EngineTemplate*>(engine->getTemplate()) : nullptr;
  if (!look) return false;
  heat.heat = found->getHeat();
  heat.heatIncrement = look->heatIncrement;
  heat.inverseHeatBar = look->inverseHeatBar;
  heat.heatBarType = look->heatBarType;
  return true;
}

float AppVehiclePageHost::getGroundHeight(float x, float z) {
  return tes2::geom::gTerrain ? tes2::geom::gTerrain->getHeight(x, z) : 0.0f;
}

float AppVehiclePageHost::getWaterLevel(float x, float z) {
  return tes2::geom::gTerrain ? tes2::geom::gTerrain->getWaterLevel(x, z) : 0.0f;
}

void AppVehiclePageHost::setFullscreenMap(bool on) {
  IKsMenu* menu = m_setup ? m_setup->menu.get() : nullptr;
  if (menu && menu->getFullscreenMap() != on) menu->toggleFullscreenMap();
}

}  // namespace orka::ks
