#include "ai/bot/perception/ShotTracker.h"

#include <algorithm>

#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/MapPlane.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/Projectile.h"

namespace orka::ks::ai {

namespace {

constexpr float c_hearShotDistance = 50.0f;
constexpr float c_shotLineDistance = 10.0f;
// An impact is heard as far as a shot.
constexpr float c_hearImpactDistance = c_hearShotDistance;
constexpr int32_t c_anyKey = -1;


AIObjectAdapter* aiObjectOfPlayer(tes2::world::IPlayer* player) {
  return player ? aiObjectOf(player->getVehicle()) : nullptr;
}

// Where the bot's equipment is; false without one.
bool botPosition(const Bot& bot, tes2::Vec3& out) {
  const AIObjectInformation* info = resolveAIObject(bot.getEquipment());
  if (!info) return false;
  out = info->getAIObject() ? info->getAIObject()->getPosition() : info->getPosition();
  return true;
}

// Map-plane squared distance from p to the segment a-b: to the nearer end
// when the foot of the perpendicular falls outside it.
float segmentDistanceSquared(const tes2::Vec3& p, const tes2::Vec3& a, const tes2::Vec3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float lengthSquared = dx * dx + dz * dz;
  float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSquared : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ez = a.z + t * dz - p.z;
  return ex * ex + ez * ez;
}

// The shooter's information for the bot's side, refreshed now; its Unit
// part's strengths are the danger the note carries. False without either.
bool shooterDanger(AIObjectAdapter& shooter, const Bot& bot, float now, AIObjectHandle& handle,
                   const float*& values) {
  handle = shooter.getInformationHandle(bot.getSide());
  AIObjectInformation* info = resolveAIObject(handle);
  if (!info) return false;
  info->update(now);
  auto* unit = dynamic_cast<UnitInformationPart*>(info->getPart(AIObjectInformation::c_unitPart));
  if (!unit) return false;
  values = unit->getBattleStrengths().data();
  return true;
}

// False when no note could be made: it is not given.
bool giveNote(Bot& bot, const tes2::Vec3& source, const tes2::Vec3& target, const float* values, int32_t strong,
              float now, int32_t key) {
  DangerNote* note = makeDangerNote(source, target, values, strong, now, 1.0f);
  if (note) bot.addPendingNote(note, key);
  return note != nullptr;
}

template <class Visit>
void forEachBot(Visit visit) {
  IBotManager* bots = IBotManager::instance();
  if (!bots) return;
  for (uint32_t i = 0; i < bots->getBotCount(); ++i)
    if (Bot* bot = bots->getBotAt(i); isActiveBot(bot)) visit(*bot);
}

// A weak note of the shot from `from` to `to` for every active bot of a side
// other than the shooter's whose position `near` accepts; the notes given.
template <class Near>
uint32_t noteOtherSides(AIObjectAdapter& shooter, int32_t shooterSide, const tes2::Vec3& from, const tes2::Vec3& to,
                        float now, Near near) {
  uint32_t given = 0;
  forEachBot([&](Bot& bot) {
    tes2::Vec3 at;
    if (bot.getSide() == shooterSide || !botPosition(bot, at) || !near(at)) return;
    AIObjectHandle handle;
    const float* values = nullptr;
    if (shooterDanger(shooter, bot, now, handle, values) && giveNote(bot, from, to, values, 0, now, c_anyKey)) ++given;
  });
  return given;
}

}  // namespace

bool isActiveBot(const Bot* bot) { return bot && !bot->isIdle() && !bot->isDisabled(); }

Bot* activeBotOfPlayer(int32_t playerId) {
  IBotManager* bots = IBotManager::instance();
  Bot* bot = bots && playerId >= 0 ? bots->botForPlayer(playerId) : nullptr;
  return isActiveBot(bot) ? bot : nullptr;
}

bool ShotTracker::shooterOf(tes2::world::IObject* object, Shooter& out) const {
  auto* projectile = dynamic_cast<ProjectileImpl*>(object);
  tes2::world::IObjectTemplate* t = projectile ? projectile->getTemplate() : nullptr;
  if (!t || t->getClassId() != CLSID_ProjectileTemplate) return false;
  tes2::world::IPlayerManager* players = tes2::world::g_playerManager;
  tes2::world::IPlayer* owner =
      players && projectile->ownerPlayerId >= 0 ? players->getPlayerById(projectile->ownerPlayerId) : nullptr;
  if (!owner) return false;
  out = {owner->getId(), aiObjectOfPlayer(owner)};
  return true;
}

ShotTracker::ShotTracker() : ShotTracker(IAISettings::instance() ? IAISettings::instance()->getMaxNBots() : 0) {}

ShotTracker::ShotTracker(int32_t recordCount) : m_records(size_t(std::max(recordCount, 0))) {}

int32_t ShotTracker::shotIdOf(tes2::world::IObject* projectile) { return projectile ? projectile->getId() : -1; }

const TrackedShot& ShotTracker::record(int32_t botIndex) const {
  static const TrackedShot s_none;
  return botIndex >= 0 && size_t(botIndex) < m_records.size() ? m_records[size_t(botIndex)] : s_none;
}

TrackedShot* ShotTracker::recordOf(int32_t botIndex) {
  return botIndex >= 0 && size_t(botIndex) < m_records.size() ? &m_records[size_t(botIndex)] : nullptr;
}

const TrackedShot& ShotTracker::clearShot(int32_t botIndex) {
  if (TrackedShot* shot = recordOf(botIndex)) {
    shot->active = false;
    shot->passed = false;
  }
  return record(botIndex);
}

void ShotTracker::resetAll() {
  for (TrackedShot& shot : m_records) {
    shot.active = false;
    shot.passed = false;
  }
}

void ShotTracker::recreateRecords() {
  const size_t count = m_records.size();
  m_records.assign(count, TrackedShot{});
}

void ShotTracker::onProjectileLaunched(tes2::world::IObject* projectile) {
  Shooter owner;
  if (!projectile || !shooterOf(projectile, owner)) return;
  const tes2::Vec3 position = projectile->getPosition();
  if (Bot* bot = activeBotOfPlayer(owner.playerId)) {
    bool follow = false;
    const tes2::Vec3* aim = bot->beginShot(&follow, shotIdOf(projectile), position);
    if (TrackedShot* shot = recordOf(bot->getIndex()); shot && follow && aim) {
      *shot = {projectile, true, false, position, shot->end, position, *aim, vec2DistanceSquared(position, *aim),
               position.y, projectile->getId()};
    }
    bot->bookRoundSent();
  }
  AIObjectAdapter* shooter = owner.aiObject;
  if (!shooter) return;
  const tes2::Vec3 from = shooter->getPosition();
  noteOtherSides(*shooter, shooter->getSide(), from, position, aiNow(), [&](const tes2::Vec3& at) {
    return (at - from).lengthSquared() < c_hearShotDistance * c_hearShotDistance;
  });
}

void ShotTracker::warnAlongLine(const tes2::Vec3& from, const tes2::Vec3& to, int32_t shooterSide,
                                AIObjectAdapter& shooter) {
  noteOtherSides(shooter, shooterSide, from, to, aiNow(), [&](const tes2::Vec3& at) {
    return segmentDistanceSquared(at, from, to) < c_shotLineDistance * c_shotLineDistance;
  });
}

void ShotTracker::reportShot(AIObjectAdapter& shooter, const tes2::Vec3& target) {
  warnAlongLine(shooter.getPosition(), target, shooter.getSide(), shooter);
}

void ShotTracker::reportHit(AIObjectAdapter& shooter, Bot& victim, const tes2::Vec3& point) {
  const float now = aiNow();
  AIObjectHandle handle;
  const float* values = nullptr;
  // The bot was hit: a strong note, keyed by who shot.
  if (shooterDanger(shooter, victim, now, handle, values))
    giveNote(victim, shooter.getPosition(), point, values, 1, now, int32_t(handle));
}

void ShotTracker::reportImpact(const tes2::Vec3& point, tes2::world::IObject* source) {
  Shooter owner;
  if (!source) return;
  if (!shooterOf(source, owner)) owner.aiObject = aiObjectOf(source);
  AIObjectAdapter* shooter = owner.aiObject;
  if (!shooter) return;
  const tes2::Vec3 from = shooter->getPosition();
  // Beside the line of fire only: a bot on it has the line's note of this shot.
  m_impactNotes += noteOtherSides(*shooter, shooter->getSide(), from, point, aiNow(), [&](const tes2::Vec3& at) {
    return (at - point).lengthSquared() < c_hearImpactDistance * c_hearImpactDistance &&
           segmentDistanceSquared(at, from, point) >= c_shotLineDistance * c_shotLineDistance;
  });
}

void ShotTracker::onProjectileHit(tes2::world::IObject* projectile, tes2::world::IObject* hit,
                                  const tes2::Vec3& impact) {
  Shooter owner;
  if (!projectile || !shooterOf(projectile, owner) || !owner.aiObject) return;
  AIObjectAdapter* shooter = owner.aiObject;
  const tes2::Vec3 from = shooter->getPosition();
  const tes2::Vec3 to = projectile->getPosition();
  if (hit) {
    IBotManager* bots = IBotManager::instance();
    // The bot whose soldier was hit, directly or through what carries the part hit.
    tes2::world::IObject* root = hit;
    while (root->getParent()) root = root->getParent();
    Bot* victim = nullptr;
    if (bots) {
      victim = bots->botForObject(aiObjectOf(hit));
      if (!victim) victim = bots->botForObject(aiObjectOf(root));
    }
    if (isActiveBot(victim)) reportHit(*shooter, *victim, to);
    if (Bot* bot = activeBotOfPlayer(owner.playerId)) {
      AIObjectAdapter* target = aiObjectOf(hit);
      if (!target) target = aiObjectOf(root);
      if (target)
        if (SensedInfo* info = bot->findSensedInfo(target->getInformationHandle(bot->getSide()))) ++info->hitCount;
      bot->onShotEvent(shotIdOf(projectile), hit, impact);
    }
  }
  warnAlongLine(from, to, shooter->getSide(), *shooter);
}

void ShotTracker::onProjectileEnded(tes2::world::IObject* object) {
  // No record keeps a projectile that is gone, whatever its bot does.
  for (TrackedShot& shot : m_records)
    if (shot.projectile == object) {
      shot.active = false;
      shot.passed = false;
      shot.projectile = nullptr;
    }
  Shooter owner;
  Bot* bot = object && shooterOf(object, owner) ? activeBotOfPlayer(owner.playerId) : nullptr;
  if (bot) bot->cancelShot(shotIdOf(object));
}

void ShotTracker::onWeaponDamage(tes2::world::IObject* object, int32_t weaponId, tes2::world::IPlayer* shooter) {
  if (weaponId == -1) return;
  tes2::world::IObjectTemplateManager* templates = tes2::world::g_objectTemplateManager;
  tes2::world::IObjectTemplate* weaponTemplate = templates ? templates->getTemplateById(weaponId) : nullptr;
  AIWeaponTemplateRegistry* registry = AIWeaponTemplateRegistry::instance();
  AIWeaponTemplate* aiWeapon = weaponTemplate && registry ? registry->find(weaponTemplate->getName()) : nullptr;
  AIObjectAdapter* own = aiObjectOfPlayer(shooter);
  Bot* bot = activeBotOfPlayer(shooter ? shooter->getId() : -1);
  if (!aiWeapon || !own || !bot) return;
  auto* armament = armamentObjectPartOf(own->getPart(AITemplate::c_armament));
  if (!armament) return;
  int32_t slot = -1;
  for (int32_t k = 0; k < ArmamentObjectPart::c_slotCount; ++k)
    if (AIWeaponData* weapon = armament->getWeapon(k); weapon && &weapon->getTemplate() == aiWeapon) slot = k;
  AIObjectAdapter* target = aiObjectOf(object);
  AITemplate* targetTemplate = target ? target->getAITemplate() : nullptr;
  auto* physical =
      targetTemplate ? dynamic_cast<AIPhysicalPlugIn*>(targetTemplate->getPlugIn(AITemplate::c_physical)) : nullptr;
  if (slot < 0 || !physical) return;
  SensedInfo* info = bot->findSensedInfo(target->getInformationHandle(bot->getSide()));
  if (!info) return;
  const float x = float(aiWeapon->getStrength(physical->strengthType)) + info->confirmedDamage[size_t(slot)];
  if (x <= info->firedDamage[size_t(slot)]) info->confirmedDamage[size_t(slot)] = x;
}

void ShotTracker::forwardToBot(tes2::world::IObject* object, int32_t shotId, const tes2::Vec3& impact) {
  IBotManager* bots = IBotManager::instance();
  Bot* bot = bots ? bots->botForObject(aiObjectOf(object)) : nullptr;
  if (isActiveBot(bot)) bot->onShotReport(shotId, impact);
}

namespace {

// Whether the followed projectile is still in the world under its id (with no
// object manager, as in a bare world, the record is all there is).
bool projectileLives(const TrackedShot& shot) {
  tes2::world::IObjectManager* objects = tes2::world::g_objectManager;
  if (!objects) return true;
  const tes2::world::ObjectMap& all = objects->getAllObjects();
  const auto it = all.find(shot.projectileId);
  return it != all.end() && it->second == shot.projectile;
}

}  // namespace

void ShotTracker::update() {
  for (TrackedShot& shot : m_records) {
    if (!shot.active || shot.passed || !shot.projectile) continue;
    if (!projectileLives(shot)) {
      shot.active = false;
      shot.projectile = nullptr;
      continue;
    }
    const tes2::Vec3 r = shot.projectile->getPosition();
    shot.highest = std::max(shot.highest, r.y);
    if (vec2DistanceSquared(shot.start, r) < shot.aimDistanceSquared) {
      shot.current = r;
    } else {
      shot.passed = true;
      shot.end = r;
    }
  }
}

}  // namespace orka::ks::ai
