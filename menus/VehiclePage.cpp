#include "menus/VehiclePage.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>

#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/AmmoPage.h"
#include "menus/CrossHairPage.h"
#include "menus/KsOccupiedVehicle.h"
#include "menus/MenuPage.h"
#include "menus/OverheatPage.h"
#include "menus/ToolTipPage.h"
#include "menus/WeaponPage.h"

namespace orka::ks {
namespace {

constexpr const char* c_seatPath = "Vehicle/VehiclePos";
constexpr const char* c_playersPath = "Vehicle/VehiclePlayers";
// Below this a gun counts as ready.
constexpr float c_readyTime = 0.1f;

// Script numbers: a picture position far outside the int range stays at its edge.
int32_t truncated(float value) {
  if (!std::isfinite(value)) return 0;
  constexpr float high = 2147483520.0f;  // the largest float below 2^31
  if (value >= high) return std::numeric_limits<int32_t>::max();
  if (value <= -high) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

std::string controlMapOf(int32_t category) {
  if (category == 0 || category == 1) return "LandSeaPlayerInputControlMap";
  if (category == 2) return "AirPlayerInputControlMap";
  return {};
}

using menus::numbered;

}  // namespace

VehiclePage::VehiclePage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair, menus::IHudPage* overheat,
                         const VehiclePageLinks& links)
    : m_ammoFace(ammo),
      m_ammo(dynamic_cast<AmmoPage*>(ammo)),
      m_crossHair(dynamic_cast<CrossHairPage*>(crossHair)),
      m_overheat(dynamic_cast<OverheatPage*>(overheat)),
      m_links(links),
      m_submarine(links.submarineHost) {}

VehiclePage::~VehiclePage() = default;

void VehiclePage::DeleteObject::operator()(glyx::KsOccupiedVehicleData* data) const { data->deleteObject(); }

void VehiclePage::setSystem(glyx::System* system) {
  m_system = system;
  m_reloadTime.setSystem(system);
  m_directionBar.setSystem(system);
  m_submarine.setSystem(system);
}

bool VehiclePage::registerData() {
  m_reloadTime.registerData();
  m_directionBar.registerData();
  m_submarine.registerData();
  if (!m_system) return true;
  glyx::System& system = *m_system;

  m_occupied = menus::allocationFails("OccupiedData") ? nullptr : new glyx::KsOccupiedVehicleData();
  if (!m_occupied) return false;
  m_occupied->setName("OccupiedData");
  // A refused seat data stays the page's: the seat walk still writes to it.
  if (!system.registerObject(m_occupied, c_occupiedPath)) m_refusedOccupied.reset(m_occupied);

  registerVisible("ShowVehicleIcon", c_path);
  registerBoolData(system, &m_showTurretIcon, "ShowTurretIcon", c_path);
  registerFloatData(system, &m_hitPoints, "VehicleHitPoints", c_path);
  registerFloatData(system, &m_maxHitPoints, "VehicleMaxHitPoints", c_path);
  m_vehicleIconData = registerStringData(system, m_vehicleIcon, "VehicleIcon", c_path);
  registerBoolData(system, &m_redrawVehicleIcon, "RedrawVehicleIcon", c_path);
  for (int32_t n = 1; n <= c_seats; ++n) {
    registerIntData(system, &m_seatX[static_cast<size_t>(n - 1)], numbered("VehiclePosX%d", n), c_seatPath);
    registerIntData(system, &m_seatY[static_cast<size_t>(n - 1)], numbered("VehiclePosY%d", n), c_seatPath);
  }
  registerBoolData(system, &m_showVehiclePlayers, "ShowVehiclePlayers", c_path);
  for (int32_t n = 1; n <= c_occupantTexts; ++n)
    m_occupantData[static_cast<size_t>(n - 1)] =
        registerStringData(system, m_occupantTexts[static_cast<size_t>(n - 1)], numbered("VehiclePlayersText%d", n),
                           c_playersPath);
  return true;
}

bool VehiclePage::registerFunctions() {
  m_reloadTime.registerFunctions();
  m_directionBar.registerFunctions();
  m_submarine.registerFunctions();
  return true;
}

WeaponPage* VehiclePage::weaponPage() {
  if (m_links.weapon) return m_links.weapon;
  menus::InGameManager* manager = menus::inGameManager();
  return manager ? dynamic_cast<WeaponPage*>(manager->getWeaponPage()) : nullptr;
}

ToolTipPage* VehiclePage::toolTipPage() { return m_links.toolTip ? m_links.toolTip : ks::toolTipPage(); }

menus::ITicketPage* VehiclePage::ticketPage() {
  if (m_links.ticket) return m_links.ticket;
  menus::InGameManager* manager = menus::inGameManager();
  return manager ? manager->getTicketPage() : nullptr;
}

void VehiclePage::setHitPoints(float hitPoints, float maximum) {
  m_hitPoints = hitPoints;
  m_maxHitPoints = maximum;
}

void VehiclePage::setCrossHairValue(int32_t value) {
  if (m_crossHair) m_crossHair->setScopeIndex(value);
}

bool VehiclePage::flagAmmoPage() { return m_ammoFace ? m_ammoFace->flagPage() : false; }

const std::string& VehiclePage::getOccupantText(int32_t seat) const {
  static const std::string none;
  if (seat < 1 || seat > c_occupantTexts) return none;
  return m_occupantTexts[static_cast<size_t>(seat - 1)];
}

int32_t VehiclePage::getSeatX(int32_t seat) const {
  return seat >= 1 && seat <= c_seats ? m_seatX[static_cast<size_t>(seat - 1)] : 0;
}

int32_t VehiclePage::getSeatY(int32_t seat) const {
  return seat >= 1 && seat <= c_seats ? m_seatY[static_cast<size_t>(seat - 1)] : 0;
}

void VehiclePage::setOccupantText(int32_t index, const std::string& text) {
  auto at = static_cast<size_t>(index);
  if (m_system)
    m_occupantTexts[at] = menus::setDataString(*m_system, m_occupantData[at], text);
  else
    m_occupantTexts[at] = text;
}

void VehiclePage::onEnterVehicle(tes2::world::IObject* vehicle, bool local) {
  IVehiclePageHost* host = m_links.host;
  bool controlTemplate = false;
  VehicleHudTemplate values;
  if (!host || !host->readTemplate(vehicle, controlTemplate, values)) return;
  if (menus::ITicketPage* ticket = ticketPage()) ticket->setShowParachute(false);
  if (local) {
    WeaponPage* weapon = weaponPage();
    if (weapon) weapon->close();
    if (m_ammo) m_ammo->requestRedraw();
    // The control map and the tip need the vehicle's category and tip, which
    // only a vehicle template has (a soldier's would switch to no map at all).
    if (controlTemplate) {
      if (weapon) weapon->hide();
      if (m_crossHair) m_crossHair->setScopeIndex(0);
      if (m_overheat) m_overheat->hide();
      m_reloadTime.setReloadTimes(0.0f, m_reloadTime.getReloadTimeSecondary());
      m_visible = true;
      m_vehicleIcon =
          m_system ? menus::setDataString(*m_system, m_vehicleIconData, values.vehicleIcon) : values.vehicleIcon;
      m_redrawVehicleIcon = true;
      if (m_ammo) {
        m_ammo->setLayout(values.numberOfWeaponIcons, values.primaryAmmoBar, values.secondaryAmmoBar);
        m_ammo->setPrimaryIcon(values.primaryAmmoIcon);
        m_ammo->setSecondaryIcon(values.secondaryAmmoIcon);
      }
      if (m_crossHair) {
        m_crossHair->setCrossHairType(values.crossHairType);
        m_crossHair->setIcon(values.crossHairIcon);
      }
      int32_t id = 0, team = 0;
      if (host->getLocalPlayer(id, team)) host->setPlayerControlMap(controlMapOf(values.vehicleCategory), id);
      ToolTipPage* toolTip = toolTipPage();
      if (toolTip && toolTip->toolTipsOn()) showVehicleToolTip(values.toolTipType);
    }
  }
  refreshOccupants(vehicle);
  refreshSeats(vehicle);
}

void VehiclePage::onExitVehicle(tes2::world::IObject* vehicle, bool local) {
  if (!local) {
    refreshOccupants(vehicle);
    refreshSeats(vehicle);
    return;
  }
  m_visible = false;
  m_showVehiclePlayers = false;
  if (m_ammo) m_ammo->requestRedraw();
  if (m_crossHair) m_crossHair->setScopeIndex(0);
  if (m_overheat) m_overheat->hide();
  m_reloadTime.hide();
  if (WeaponPage* weapon = weaponPage()) weapon->show();
  IVehiclePageHost* host = m_links.host;
  if (host) host->clearMenuTimers();
  m_directionBar.hide();
  m_directionBar.clearLastShot();
  m_submarine.hide();
  // The next vehicle, even one with the same id, gets its engine looked up anew.
  m_objectId = -1;
  m_engineId = -1;
  if (!host) return;
  host->clearVehicleView();
  int32_t id = 0, team = 0;
  if (host->getLocalPlayer(id, team)) host->setPlayerControlMap("defaultPlayerInputControlMap", id);
  ToolTipPage* toolTip = toolTipPage();
  bool controlTemplate = false;
  VehicleHudTemplate values;
  if (toolTip && toolTip->toolTipsOn() && host->readTemplate(vehicle, controlTemplate, values) && controlTemplate)
    toolTip->hideToolTip(ToolTipPage::toolTipIndexForType(values.toolTipType));
}

void VehiclePage::onSeatKey() {
  if (!m_links.host) return;
  if (tes2::world::IObject* vehicle = m_links.host->getLocalVehicle()) refreshOccupants(vehicle);
}

void VehiclePage::showVehicleToolTip(int32_t toolTipType) {
  ToolTipPage* toolTip = toolTipPage();
  const int32_t index = ToolTipPage::toolTipIndexForType(toolTipType);
  // A vehicle without a tip of its own (its type outside the table) would
  // show an empty box.
  if (!toolTip || index < 0) return;
  std::string text;
  ToolTipPage::toolTipTextForType(toolTipType, text);
  const int32_t inputs[] = {35, 36, 62, 34};
  for (int32_t key = 0; key < 4; ++key) toolTip->setKeyName(index, key, inputs[key]);
  toolTip->showToolTip(ToolTipInfo(index, text, c_toolTipTime, false, 0, c_toolTipPriority, false));
}

void VehiclePage::refreshOccupants(tes2::world::IObject* object) {
  for (int32_t n = 0; n < c_occupantTexts; ++n) setOccupantText(n, std::string());
  std::vector<VehicleSeat> seats;
  if (!m_links.host || !m_links.host->readSeats(object, seats)) return;
  int32_t taken = 0;
  for (size_t k = 0; k < seats.size(); ++k) {
    const VehicleSeat& seat = seats[k];
    if (!seat.taken || !seat.hasPlayer) continue;
    ++taken;
    // Seats past the last text still count as taken.
    if (k < static_cast<size_t>(c_occupantTexts))
      setOccupantText(static_cast<int32_t>(k), "(" + std::to_string(k + 1) + ") " + seat.playerName);
  }
  if (taken > 1) m_showVehiclePlayers = true;
}

void VehiclePage::refreshSeats(tes2::world::IObject* object) {
  std::vector<VehicleSeat> seats;
  if (!m_links.host || !m_links.host->readSeats(object, seats)) return;
  if (m_occupied)
    for (int32_t k = 0; k < c_seats; ++k) m_occupied->setSeatState(k, 0);
  int32_t localId = 0, localTeam = 0;
  const bool hasLocal = m_links.host->getLocalPlayer(localId, localTeam);
  // Seats past the tenth get no dot.
  for (size_t k = 0; k < seats.size() && k < static_cast<size_t>(c_seats); ++k) {
    const VehicleSeat& seat = seats[k];
    int32_t state = 2;
    if (seat.taken) {
      if (!seat.hasPlayer || !hasLocal)
        state = 0;
      else if (seat.playerId == localId)
        state = 1;
      else
        state = seat.team == localTeam ? 3 : 4;
    }
    if (m_occupied) m_occupied->setSeatState(static_cast<int>(k), state);
    if (!seat.hasTemplate) {
      // No dot left over from an earlier vehicle.
      m_seatX[k] = 0;
      m_seatY[k] = 0;
      break;
    }
    m_seatX[k] = truncated(seat.dotX);
    m_seatY[k] = truncated(seat.dotY);
    if (m_seatX[k] == 0 && m_seatY[k] == 0 && m_occupied) m_occupied->setSeatState(static_cast<int>(k), 0);
  }
}

tes2::world::IObject* VehiclePage::findEngine(tes2::world::IObject* object) { return findPart(object, -1); }

tes2::world::IObject* VehiclePage::findPart(tes2::world::IObject* object, int32_t id) {
  IVehiclePageHost* host = m_links.host;
  if (!host || !object) return nullptr;
  std::deque<tes2::world::IObject*> queue{object};
  while (!queue.empty()) {
    tes2::world::IObject* next = queue.front();
    queue.pop_front();
    const int32_t templateClass = host->getTemplateClass(next);
    if (templateClass == c_engineClass && (id == -1 || host->getObjectId(next) == id)) return next;
    if (templateClass == c_effectBundleClass || templateClass == c_soldierClass) continue;
    for (tes2::world::IObject* child = host->getFirstChild(next); child; child = host->getNextSibling(child))
      queue.push_back(child);
  }
  return nullptr;
}

void VehiclePage::showEngineHeat(tes2::world::IObject* engine) {
  VehicleEngineHeat heat;
  if (!engine || !m_overheat || !m_links.host->readEngineHeat(engine, heat) || !(heat.heatIncrement > 0.0f))
    return;
  m_overheat->setRecover(heat.heatBarType, heat.inverseHeatBar ? 1.0f - heat.heat : heat.heat);
}

void VehiclePage::update(tes2::world::IObject* object) {
  IVehiclePageHost* host = m_links.host;
  if (!host || !object || !host->isControlObject(object)) return;

  const std::vector<std::unique_ptr<IHudVehicleGun>> guns = host->getGuns(object);
  std::string previous;
  int32_t handled = 0;
  for (const auto& gun : guns) {
    if (handled == 2) break;
    if (!gun) continue;
    const std::string name = gun->getTemplateName();
    if (handled > 0 && name == previous) continue;
    previous = name;
    const bool primary = handled++ == 0;
    float fraction = 0.0f;
    if (gun->getReloadTimeLeft() > c_readyTime) {
      const float whole = gun->getReloadTime();
      fraction = whole > 0.0f ? gun->getReloadTimeLeft() / whole : 0.0f;
    } else if (gun->getTimeToNextShot() > c_readyTime) {
      const float whole = gun->getTimeBetweenShots();
      fraction = whole > 0.0f ? gun->getTimeToNextShot() / whole : 0.0f;
    }
    if (primary)
      m_reloadTime.setReloadTimes(1.0f - fraction, m_reloadTime.getReloadTimeSecondary());
    else
      m_reloadTime.setReloadTimes(m_reloadTime.getReloadTime(), 1.0f - fraction);
    if (m_overheat) m_overheat->setWeaponHeat(*gun);
    if (m_crossHair) m_crossHair->setDeviation(gun->getDeviation());
    if (m_ammo) m_ammo->updateFromWeapon(*gun, primary);
  }

  const int32_t id = host->getObjectId(object);
  if (id != m_objectId) {
    const int32_t shown = m_overheat ? m_overheat->getShowRecover() : 0;
    if (shown == 0 || shown >= 4) {
      m_objectId = id;
      tes2::world::IObject* engine = findEngine(object);
      m_engineId = engine ? host->getObjectId(engine) : -1;
      showEngineHeat(engine);
    } else {
      // A soldier's own recovery bar is up.
      m_engineId = -1;
    }
  } else if (m_engineId != -1) {
    tes2::world::IObject* engine = findPart(object, m_engineId);
    if (!engine) m_engineId = -1;
    showEngineHeat(engine);
  }
}

}  // namespace orka::ks
