#include "game/objects/FlagBase.h"

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/Flag.h"
#include "game/objects/FlagPlayers.h"
#include "game/objects/IItemHolder.h"
#include "game/spawn/SpawnServices.h"
#include "game/templates/FlagBaseTemplate.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/GameObjectPools.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

// A step that repeats a predicted one.
constexpr uint32_t c_repeatedPrediction = 0x4;

}  // namespace

BlockPool& flagBasePool() {
  static BlockPool pool(sizeof(FlagBase), 16);
  return pool;
}

void* FlagBaseImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(flagBasePool(), size);
}

void FlagBaseImpl::operator delete(void* block) noexcept { flagBasePool().free(block); }

FlagBaseImpl::FlagBaseImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  setFlags(OFHasUpdate, 0);
}

FlagBaseImpl::~FlagBaseImpl() {
  if (m_flag) m_flag->setBase(nullptr);
}

FlagBaseTemplate* FlagBaseImpl::baseTemplate() const {
  return m_template ? static_cast<FlagBaseTemplate*>(m_template->queryTemplateInterface(CLSID_FlagBaseTemplate))
                    : nullptr;
}

int32_t FlagBaseImpl::getTeam() const {
  FlagBaseTemplate* t = baseTemplate();
  return t ? t->team : 0;
}

void FlagBaseImpl::forgetFlag(FlagImpl* flag) {
  if (m_flag == flag) m_flag = nullptr;
}

void FlagBaseImpl::update(float tickTime, uint32_t updateFlags) {
  SimpleObjectImpl::update(tickTime, updateFlags);
  if (updateFlags & c_repeatedPrediction) return;
  if (!m_flag && isServer()) createFlag();
  if (!m_flagAtBase) return;
  captureFlags();
  offerFlag();
}

void FlagBaseImpl::createFlag() {
  FlagBaseTemplate* t = baseTemplate();
  if (!t) return;
  IObjectTemplate* flagTemplate = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(t->flagTemplate)
                                                          : nullptr;
  IObject* made = nullptr;
  if (flagTemplate && flagTemplate->getClassId() == CLSID_FlagTemplate && g_spawnGame)
    made = g_spawnGame->spawnObject(flagTemplate, getPosition() + t->flagPosition, t->flagRotation);
  auto* flag = dynamic_cast<FlagImpl*>(made);
  if (!flag) {
    // A spawned object that is no flag is not the base's to keep.
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unable to create FLAG!";
    return;
  }
  m_flag = flag;
  m_flag->setBase(this);
  m_flag->setTeam(t->team);
}

void FlagBaseImpl::captureFlags() {
  FlagBaseTemplate* t = baseTemplate();
  if (!t || !g_game) return;
  const int32_t team = t->team;
  flags::forSoldiersWithin(
      getPosition(), t->radius, [team](IPlayer* p) { return flags::teamOf(p) == team && flags::carriesFlag(p); },
      [](const flags::Reach& reach) {
        auto* holder = tes2::queryAs<IItemHolder>(reach.soldier, IID_IItemHolder);
        IObject* enemyFlag = holder ? holder->getItem(c_flagItemIndex) : nullptr;
        if (enemyFlag) g_game->dropItem(enemyFlag, reach.player, reach.soldier);
      });
}

void FlagBaseImpl::offerFlag() {
  FlagBaseTemplate* t = baseTemplate();
  if (!t || !m_flag || !g_game) return;
  const int32_t team = t->team;
  const flags::Reach taker =
      flags::nearestSoldier(getPosition(), t->radius, [team](IPlayer* p) { return flags::teamOf(p) != team; });
  if (taker.player) g_game->pickUpItem(m_flag, taker.player, taker.soldier);
}

void FlagBaseImpl::returnFlag() {
  m_flagAtBase = true;
  placeFlag();
}

void FlagBaseImpl::placeFlag() {
  FlagBaseTemplate* t = baseTemplate();
  if (!m_flag || !t) return;
  tes2::Mat4 placement;
  placement.rotateByAngles(t->flagRotation);
  placement.setRow(3, getPosition() + t->flagPosition, 1.0f);
  if (m_flag->getParent())
    m_flag->setRelativeTransform(placement);
  else
    m_flag->setTransform(placement);
}

void FlagBaseImpl::setPosition(const tes2::Vec3& position) {
  if (getParent())
    setRelativePosition(position);
  else
    SimpleObjectImpl::setPosition(position);
  if (m_flagAtBase) placeFlag();
}

tes2::world::IObject* FlagBaseTemplate::createObject() { return new FlagBase(this); }

}  // namespace orka::ks
