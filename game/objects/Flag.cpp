#include "game/objects/Flag.h"

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/FlagBase.h"
#include "game/objects/FlagPlayers.h"
#include "game/objects/IItemHolder.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/GameObjectPools.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

// A step that repeats a predicted one.
constexpr uint32_t c_repeatedPrediction = 0x4;
// Score kinds of the game's score events.
constexpr int32_t c_scoreFlagCapture = 0;
constexpr int32_t c_scoreAttack = 1;
constexpr int32_t c_scoreDefence = 2;
// How high a dropped flag stands above the ground.
constexpr float c_dropHeight = 1.5f;

void score(IPlayer* player, int32_t kind) {
  if (g_game) g_game->scoreEvent(player, kind, 0, -1, -1);
}

// The frame's up axis becomes the normal; side and forward are rebuilt
// square to it, keeping the carrier's heading.
tes2::Mat4 uprightAlong(const tes2::Vec3& normal, const tes2::Mat4& carrier, const tes2::Vec3& position) {
  tes2::Vec3 up = normal;
  if (up.normalize() != tes2::c_mathOk) up = {0.0f, 1.0f, 0.0f};
  tes2::Vec3 side = tes2::cross(up, carrier.row(2));
  if (side.normalize() != tes2::c_mathOk) {
    // The carrier faced along the normal: his side axis gives the heading.
    const tes2::Vec3 forward = tes2::cross(carrier.row(0), up);
    side = tes2::cross(up, forward);
    if (side.normalize() != tes2::c_mathOk) side = {1.0f, 0.0f, 0.0f};
  }
  tes2::Vec3 forward = tes2::cross(side, up);
  forward.normalize();
  tes2::Mat4 frame;
  frame.fromAxes(side, up, forward);
  frame.setRow(3, position, 1.0f);
  return frame;
}

}  // namespace

BlockPool& flagPool() {
  static BlockPool pool(sizeof(Flag), 16);
  return pool;
}

void* FlagImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(flagPool(), size);
}

void FlagImpl::operator delete(void* block) noexcept { flagPool().free(block); }

FlagImpl::FlagImpl(IObjectTemplate* objectTemplate) : ItemImpl(objectTemplate) {
  restartTimer();
  setFlags(OFHasUpdate | OFMobile, 0);
}

FlagImpl::~FlagImpl() {
  if (m_base) m_base->forgetFlag(this);
  if (g_objectManager) g_objectManager->removeFlagObject(this);
}

FlagTemplate* FlagImpl::flagTemplate() const {
  return m_template ? static_cast<FlagTemplate*>(m_template->queryTemplateInterface(CLSID_FlagTemplate)) : nullptr;
}

float FlagImpl::respawnTime() const {
  FlagTemplate* t = flagTemplate();
  return t ? t->timeToReSpawn : -1.0f;
}

float FlagImpl::radius() const {
  FlagTemplate* t = flagTemplate();
  return t ? t->radius : 0.0f;
}

void FlagImpl::start() {
  ItemImpl::start();
  if (g_objectManager) g_objectManager->addFlagObject(this);
}

void FlagImpl::update(float tickTime, uint32_t updateFlags) {
  // The bundle's update only: a flag does not turn like a lying item.
  BundleImpl::update(tickTime, updateFlags);
  if ((updateFlags & c_repeatedPrediction) || !m_base || m_base->isFlagAtBase()) return;
  if (getParent()) {
    restartTimer();
    return;
  }
  m_returnTimer -= tickTime;
  if (m_returnTimer < 0.0f) {
    m_base->returnFlag();
    restartTimer();
    activate();
    return;
  }
  const tes2::Vec3 here = getPosition();
  const int32_t team = getTeam();
  const flags::Reach defender = flags::nearestSoldier(
      here, radius(), [team](IPlayer* p) { return flags::isAlive(p) && flags::teamOf(p) == team; });
  if (defender.player) {
    m_base->returnFlag();
    restartTimer();
    activate();
    score(defender.player, c_scoreDefence);
    return;
  }
  const flags::Reach enemy = flags::nearestSoldier(
      here, radius(), [team](IPlayer* p) { return flags::isAlive(p) && flags::teamOf(p) != team; });
  if (enemy.player && g_game) g_game->pickUpItem(this, enemy.player, enemy.soldier);
}

void FlagImpl::pickUp(IPlayer* player, IObject* holder) {
  if (!flags::isAlive(player)) return;
  // A holder whose flag slot is taken refuses the flag: it stays where it lies, nobody scores.
  IItemHolder* items = tes2::queryAs<IItemHolder>(holder, IID_IItemHolder);
  if (items && !items->isAddItemOk(this, getItemIndex())) return;
  ItemImpl::pickUp(player, holder);
  if (m_base) m_base->setFlagAtBase(false);
  flags::setCarriesFlag(player, true);
  score(player, c_scoreAttack);
}

void FlagImpl::drop(IPlayer* player, IObject* holder) {
  ItemImpl::drop(player, holder);
  flags::setCarriesFlag(player, false);
  activate();
  if (flags::isAlive(player)) {
    // Brought home alive: a capture.
    score(player, c_scoreFlagCapture);
    if (m_base) m_base->returnFlag();
    restartTimer();
    activate();
    return;
  }
  fallAt(player, holder);
}

void FlagImpl::fallAt(IPlayer* player, IObject* holder) {
  IObject* carrier = player && player->getVehicle() ? player->getVehicle() : holder;
  if (!carrier) return;
  const tes2::Mat4 carrierFrame = carrier->getTransform();
  tes2::Vec3 position = carrierFrame.row(3);
  tes2::Vec3 normal(0.0f, 1.0f, 0.0f);
  if (tes2::geom::gTerrain)
    position.y = tes2::geom::gTerrain->getHeightAndNormal(position.x, position.z, normal) + c_dropHeight;
  setTransform(uprightAlong(normal, carrierFrame, position));
}

tes2::world::IObject* FlagTemplate::createObject() { return new Flag(this); }

}  // namespace orka::ks
