#include "game/templates/SupplyDepot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/GameObjectInterfaces.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/SupplyDepotTemplate.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

IArmor* ownArmor(IObject* object) { return static_cast<IArmor*>(object->getComponent(CIArmor, IID_IArmor)); }

int32_t teamOf(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return values ? values->getTeam() : 0;
}

bool isAlive(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return !values || values->isAlive();
}

IObject* soldierOf(IPlayer* player) {
  auto* ksPlayer = dynamic_cast<IKsPlayer*>(player);
  return ksPlayer ? ksPlayer->getSoldier() : nullptr;
}

// The soldier's own damage operation when it has one, else the simple object's.
void damage(IObject* target, float amount) {
  if (auto* soldier = dynamic_cast<IKsSoldier*>(target))
    soldier->handleDamage(amount);
  else if (auto* simple = dynamic_cast<SimpleObjectImpl*>(target))
    simple->applyDamage(amount);
}

float missing(IArmor* armor) { return armor->getMaxHitPoints() - armor->getHitPoints(); }

}  // namespace

SupplyDepotImpl::SupplyDepotImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  SupplyDepotTemplate* t = depotTemplate();
  if (!t) return;
  m_team = t->team;
  for (const SupplyDepotTemplate::VehicleEntry& entry : t->vehicles) {
    IObjectTemplate* vehicle =
        g_objectTemplateManager ? g_objectTemplateManager->findTemplate(entry.templateName) : nullptr;
    m_vehicles.push_back({entry.maxStock, vehicle ? vehicle->getId() : -1});
  }
  resetStocks();
  // A client's depot never serves.
  if (isServer()) {
    drawPhase();
    setFlags(OFHasUpdate, OFVisible);
  }
}

SupplyDepotTemplate* SupplyDepotImpl::depotTemplate() const {
  IObjectTemplate* t = m_template;
  return t ? static_cast<SupplyDepotTemplate*>(t->queryTemplateInterface(CLSID_SupplyDepotTemplate)) : nullptr;
}

void SupplyDepotImpl::resetStocks() {
  SupplyDepotTemplate* t = depotTemplate();
  m_ammo.resize(t->ammo.size(), AmmoState{});
  for (size_t i = 0; i < m_ammo.size(); ++i) {
    m_ammo[i].stock = t->ammo[i].maxStock;
    m_ammo[i].countdown = 0.0f;
    m_ammo[i].dueNow = false;
  }
  m_pool = t->healthPool < 0.0f ? -1.0f : std::floor(t->healthPool);
  for (size_t i = 0; i < m_vehicles.size(); ++i) m_vehicles[i].stock = t->vehicles[i].maxStock;
  m_heals = t->healRate != 0.0f;
  m_servesVehicles = !t->vehicles.empty();
}

// Spreads the depots' steps over a second so they do not serve in the same frame.
void SupplyDepotImpl::drawPhase() {
  const int32_t draw = tes2::sharedRandom().next() % 30;
  m_lastService = draw / 30.0;
}

void SupplyDepotImpl::start() {
  SimpleObjectImpl::start();
  if (g_objectManager) g_objectManager->addSupplyDepot(this);
}

void SupplyDepotImpl::stop() {
  if (g_objectManager) {
    g_objectManager->noteRemovedObject(this);
    g_objectManager->removeSupplyDepot(this);
  }
  SimpleObjectImpl::stop();
}

void SupplyDepotImpl::teardown() {
  // A depot released without a stop must not stay listed.
  if (g_objectManager) {
    const ObjectMap& depots = g_objectManager->getSupplyDepots();
    auto listed = depots.find(getId());
    if (listed != depots.end() && listed->second == this) g_objectManager->removeSupplyDepot(this);
  }
  SimpleObjectImpl::teardown();
}

void SupplyDepotImpl::update(float tickTime, uint32_t updateFlags) {
  SimpleObjectImpl::update(tickTime, updateFlags);
  if ((updateFlags & 0x4) || !isServer() || !g_game) return;
  const double now = g_game->getGameTime();
  const double elapsed = now - m_lastService;
  if (elapsed > depotTemplate()->serviceInterval) {
    service(static_cast<float>(elapsed));
    m_lastService = now;
  }
}

void SupplyDepotImpl::restart() {
  resetStocks();
  drawPhase();
}

void SupplyDepotImpl::service(float dt) {
  SupplyDepotTemplate* t = depotTemplate();
  if (IArmor* armor = nearestArmor(this); armor && armor->isDestroyed()) return;
  m_roundsDue = false;
  for (size_t i = 0; i < m_ammo.size(); ++i) {
    AmmoState& state = m_ammo[i];
    const SupplyDepotTemplate::AmmoEntry& entry = t->ammo[i];
    state.dueNow = false;
    if (state.stock != -1.0f) state.stock = std::min(state.stock + dt * entry.regeneration, entry.maxStock);
    if (state.stock == 0.0f) continue;
    state.countdown -= dt;
    if (state.countdown >= 0.0f) continue;
    // A script's huge rate must not overflow the count.
    const float rounds = std::min(-state.countdown * entry.rate, 1.0e9f);
    state.due = static_cast<int32_t>(rounds);
    if (state.due >= 1) {
      state.countdown += static_cast<float>(state.due) / entry.rate;
      // Only an entry whose own countdown ran out hands out rounds in this step.
      state.dueNow = true;
      m_roundsDue = true;
    }
  }
  if (t->workOnSoldiers) {
    if (m_heals) {
      if (m_pool != -1.0f) m_pool = std::min(m_pool + dt * t->poolRegeneration, t->healthMax);
      m_healAmount = dt * t->healRate;
    }
    serveSoldiers();
  }
  if (t->workOnVehicles) {
    if (m_servesVehicles)
      for (size_t i = 0; i < m_vehicles.size(); ++i)
        if (m_vehicles[i].stock != -1.0f)
          m_vehicles[i].stock =
              std::min(m_vehicles[i].stock + dt * t->vehicles[i].regeneration, t->vehicles[i].maxStock);
    serveVehicles();
  }
}

bool SupplyDepotImpl::inRadius(IObject* target) {
  const float radius = depotTemplate()->radius;
  return target && (target->getPosition() - getPosition()).lengthSquared() <= radius * radius;
}

void SupplyDepotImpl::serveSoldiers() {
  if (!g_playerManager) return;
  IObject* ownRoot = getRootParent(this);
  for (IPlayer* player : g_playerManager->getPlayerList()) {
    IObject* soldier = soldierOf(player);
    if (!soldier || !isAlive(player)) continue;
    // A seated soldier is served only by a depot built into his vehicle.
    if (soldier->getParent() && getRootParent(soldier) != ownRoot) continue;
    if (!servesTeam(teamOf(player)) || !inRadius(soldier)) continue;
    if (m_roundsDue) giveAmmo(soldier);
    if (m_heals) heal(soldier);
  }
}

void SupplyDepotImpl::serveVehicles() {
  if (!g_objectManager) return;
  for (const auto& [id, vehicle] : g_objectManager->getPlayerControlObjects()) {
    if (vehicle->getParent()) continue;
    IPlayerControlObject* control = controlOf(vehicle);
    if (!control || !servesTeam(control->getTeam())) continue;
    if (templateClassOf(vehicle) == CLSID_KsSoldierTemplate || !inRadius(vehicle)) continue;
    if (m_roundsDue) giveAmmo(vehicle);
    if (m_servesVehicles) repair(vehicle);
  }
}

void SupplyDepotImpl::giveAmmo(IObject* target) {
  IPlayerControlObject* control = controlAbove(target);
  if (!control) return;
  SupplyDepotTemplate* t = depotTemplate();
  for (IObject* weapon : control->getWeapons()) {
    if (!isHandOrVehicleFireArm(weapon)) continue;
    auto* fireArm = dynamic_cast<IFireArmsAmmo*>(weapon);
    if (!fireArm) continue;
    const int32_t type = ammoTypeOf(weapon);
    for (size_t i = 0; i < m_ammo.size(); ++i) {
      AmmoState& state = m_ammo[i];
      if (!state.dueNow || state.due == 0 || t->ammo[i].type != type) continue;
      if (state.stock == -1.0f) {
        fireArm->addAmmo(state.due);
      } else if (static_cast<float>(state.due) < state.stock) {
        state.stock -= static_cast<float>(state.due - fireArm->addAmmo(state.due));
      } else {
        // The fraction stays, so a stock run dry refills by its regeneration.
        const int32_t offered = static_cast<int32_t>(state.stock);
        if (offered > 0) state.stock -= static_cast<float>(offered - fireArm->addAmmo(offered));
      }
    }
  }
}

void SupplyDepotImpl::heal(IObject* soldier) {
  if (templateClassOf(soldier) != CLSID_KsSoldierTemplate) return;
  IArmor* armor = ownArmor(soldier);
  if (!armor) return;
  const float h = m_healAmount;
  if (m_pool == -1.0f) {
    damage(soldier, -h);
  } else if (m_pool > h) {
    const float lost = std::floor(std::min(h, missing(armor)));
    damage(soldier, -h);
    m_pool -= lost;
  } else {
    const float lost = std::min(m_pool, std::floor(missing(armor)));
    damage(soldier, -m_pool);
    m_pool -= lost;
  }
}

void SupplyDepotImpl::repair(IObject* vehicle) {
  IObjectTemplate* t = vehicle->getTemplate();
  if (!t) return;
  if (auto* abandon = dynamic_cast<IAbandonCountdown*>(vehicle); abandon && abandon->getAbandonTimeLeft() == 0.0f)
    return;
  VehicleState* entry = nullptr;
  size_t index = 0;
  for (; index < m_vehicles.size(); ++index)
    if (m_vehicles[index].templateId != -1 && m_vehicles[index].templateId == t->getId()) {
      entry = &m_vehicles[index];
      break;
    }
  IArmor* armor = entry ? ownArmor(vehicle) : nullptr;
  if (!armor) return;
  const float r = depotTemplate()->vehicles[index].repairPoints;
  float& s = entry->stock;
  if (s == -1.0f) {
    armor->addHitPoints(r);
  } else if (s > r) {
    const float lost = std::floor(std::min(r, missing(armor)));
    armor->addHitPoints(r);
    s -= lost;
  } else {
    const float lost = std::floor(std::min(s, missing(armor)));
    armor->addHitPoints(s);
    s -= lost;
  }
}

bool SupplyDepotImpl::canHeal() { return depotTemplate()->healRate > 0.0f; }
bool SupplyDepotImpl::canRepair() { return !m_vehicles.empty(); }
bool SupplyDepotImpl::canResupply() { return !m_ammo.empty(); }

bool SupplyDepotImpl::repairsVehicleOf(IPlayer* player) {
  if (!player || !servesTeam(teamOf(player)) || !depotTemplate()->workOnVehicles) return false;
  IObject* controlled = player->getVehicle();
  if (!controlled || controlled == soldierOf(player) || !inRadius(controlled) || !controlled->getTemplate())
    return false;
  const int32_t id = controlled->getTemplate()->getId();
  return std::any_of(m_vehicles.begin(), m_vehicles.end(),
                     [id](const VehicleState& v) { return v.templateId != -1 && v.templateId == id; });
}

bool SupplyDepotImpl::healsPlayer(IPlayer* player) {
  if (!player || !servesTeam(teamOf(player)) || !depotTemplate()->workOnSoldiers) return false;
  IObject* soldier = soldierOf(player);
  if (!soldier) return false;
  IObject* controlled = player->getVehicle();
  if (controlled && controlled != soldier && getRootParent(soldier) != getRootParent(this)) return false;
  return inRadius(soldier) && depotTemplate()->healRate > 0.0f;
}

bool SupplyDepotImpl::holdsMatchingFireArm(IObject* holder) {
  IPlayerControlObject* control = controlOf(holder);
  if (!control) return false;
  SupplyDepotTemplate* t = depotTemplate();
  for (IObject* weapon : control->getWeapons()) {
    const int32_t type = ammoTypeOf(weapon);
    for (const SupplyDepotTemplate::AmmoEntry& entry : t->ammo)
      if (entry.type == type) return true;
  }
  return false;
}

bool SupplyDepotImpl::resuppliesPlayer(IPlayer* player) {
  if (!player || !servesTeam(teamOf(player))) return false;
  SupplyDepotTemplate* t = depotTemplate();
  IObject* soldier = soldierOf(player);
  IObject* controlled = player->getVehicle();
  if (!controlled || controlled == soldier)
    return t->workOnSoldiers && soldier && inRadius(soldier) && holdsMatchingFireArm(soldier);
  if (t->workOnVehicles) {
    IObject* root = getRootParent(controlled);
    if (!inRadius(root)) return false;
    if (controlled->getParent()) {
      IPlayerControlObject* control = controlAbove(controlled);
      if (control && holdsMatchingFireArm(tes2::queryAs<IObject>(control, IID_IObject))) return true;
    } else if (IPlayerControlObject* vehicle = controlOf(controlled)) {
      for (const auto& [position, holder] : vehicle->getPositions())
        if (holder && holdsMatchingFireArm(tes2::queryAs<IObject>(holder, IID_IObject))) return true;
    }
  }
  return t->workOnSoldiers && soldier && getRootParent(soldier) == getRootParent(this) && inRadius(soldier) &&
         holdsMatchingFireArm(soldier);
}

}  // namespace orka::ks
