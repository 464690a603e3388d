#include "game/objects/SeatObject.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/objects/VehicleServices.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/SeatObjectTemplate.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

// The bits the seat pose uses; c_SeatIsOutside alone is only for the listener.
constexpr uint32_t c_poseBits =
    SeatShowHalfBodySoldier | SeatShowFullBodySoldier | SeatShowHeadOfSoldier | SeatShowStandingSoldier;

bool isChildOf(IObject* parent, IObject* object) {
  for (IObject* child = parent->getFirstChild(); child; child = child->getNextSibling())
    if (child == object) return true;
  return false;
}

}  // namespace

BlockPool& seatObjectPool() {
  static BlockPool pool(sizeof(SeatObject), 64);
  return pool;
}

void* SeatObjectImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(seatObjectPool(), size);
}

void SeatObjectImpl::operator delete(void* block) noexcept { seatObjectPool().free(block); }

SeatObjectImpl::SeatObjectImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {}

SeatObjectTemplate* SeatObjectImpl::seatTemplate() const {
  return m_template ? static_cast<SeatObjectTemplate*>(m_template->queryTemplateInterface(CLSID_SeatObjectTemplate))
                    : nullptr;
}

tes2::IBase* SeatObjectImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_ISeatObject) return &m_part;
  return BundleImpl::queryInterface(iid);
}

uint32_t SeatObjectImpl::getSeatFlags() {
  SeatObjectTemplate* t = seatTemplate();
  return t ? t->getSeatFlags() : 0;
}

void SeatObjectImpl::seatSoldier(IPlayer* player) {
  IObject* soldier = player ? player->getVehicle() : nullptr;
  if (!soldier) return;
  m_soldier = soldier;
  addChild(soldier);
  soldier->setRelativeTransform(tes2::Mat4::identity());
  SeatObjectTemplate* t = seatTemplate();
  const uint32_t flags = getSeatFlags();
  static const std::string c_none;
  if (g_setVehiclePose)
    g_setVehiclePose(soldier, (flags & c_poseBits) ? flags : 0, t ? t->getAnimationLowerBody() : c_none,
                  t ? t->getAnimationUpperBody() : c_none);
}

void SeatObjectImpl::releaseSoldier() {
  IObject* soldier = m_soldier;
  m_soldier = nullptr;
  // A soldier that already left (or was destroyed) is no child any more and is not touched.
  if (!soldier || !isChildOf(this, soldier)) return;
  removeChild(soldier);
  soldier->setFlags(0, OFDisabled);
}

tes2::world::IObject* SeatObjectTemplate::createObject() { return new SeatObject(this); }

}  // namespace orka::ks
