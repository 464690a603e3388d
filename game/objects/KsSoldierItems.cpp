// The soldier's items: the item holder, selecting, raising and putting away,
// the routing of weapon and selection events to the hands, the explosive
// pack with its detonator, the medical and repair packs, the change lock and
// the recoil a firing weapon adds to the aim.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Distributions.h"
#include "engine/core/Random.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/AsmState.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/HandFireArms.h"
#include "game/objects/IItem.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierItemServices.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/IAnimatedBundle.h"
#include "game/templates/KsSoldierTemplate.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

constexpr int32_t c_eventDestroyed = 20;
constexpr int32_t c_eventOpenParachute = 17;
constexpr int32_t c_eventSelectFirst = 9;
constexpr int32_t c_eventSelectLast = 16;
constexpr int32_t c_eventSelectExpPack = 12;
constexpr int32_t c_eventVehicleLeft = 21;
constexpr int32_t c_expPackIndex = 4;
constexpr int32_t c_detonatorIndex = 11;
constexpr int32_t c_updateGroupOwnUpdate = 10;
constexpr int32_t c_parachuteFallState = 5;  // in the resolved movement states

// The resolved template ids the holder treats specially.
constexpr int c_expPack = 1;
constexpr int c_detonator = 2;
constexpr int c_medPack = 3;
constexpr int c_repairPack = 4;

constexpr uint32_t c_hideWeapon = 0x02;
constexpr uint32_t c_isCrouching = 0x20;
constexpr uint32_t c_isLying = 0x40;

// The aim's path over the recoil steps left: going back starts at 20 steps,
// first moving by the negative values and then returning by the positive ones.
constexpr float c_recoilGoingBack[] = {0.0f,  0.02f,  0.03f,  0.05f,  0.07f,  0.09f, 0.12f,
                                       0.12f, 0.09f,  0.07f,  0.05f,  0.03f,  0.01f, -0.01f,
                                       -0.03f, -0.05f, -0.07f, -0.1f, -0.13f, -0.16f, -0.2f};
constexpr float c_recoilStaying[] = {0.0f, -0.01f, -0.03f, -0.05f, -0.07f, -0.1f, -0.13f, -0.16f, -0.2f};
constexpr int32_t c_recoilStepsGoingBack = 20;
constexpr int32_t c_recoilStepsStaying = 8;

std::string nameOf(IObject* object) {
  return object && object->getTemplate() ? object->getTemplate()->getName() : std::string();
}

IItem* itemOf(IObject* object) { return object ? tes2::queryAs<IItem>(object, IID_IItem) : nullptr; }

FireArmsImpl* fireArmsOf(IObject* object) {
  return fireArmsTemplateOf(object) ? dynamic_cast<FireArmsImpl*>(object) : nullptr;
}

bool isEnabled(IObject* object) { return !(object->getFlags() & OFDisabled); }

void setUpdateGroupOfTree(IObject* object, int32_t group) {
  object->setUpdateGroup(group);
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    setUpdateGroupOfTree(child, group);
}

// The soldier as the weapons in its hands meet it.
class SoldierWeaponHolder final : public IWeaponHolder {
 public:
  void startRecoil(IObject* soldier) override {
    if (KsSoldierImpl* s = soldierObjectOf(soldier)) s->startRecoil();
  }
  bool isFirstPerson(IObject* soldier) override {
    KsSoldierImpl* s = soldierObjectOf(soldier);
    return s && s->isFirstPerson();
  }
  void setZoomView(IObject* soldier, float fovFactor, const tes2::Vec3& cameraOffset) override {
    if (KsSoldierImpl* s = soldierObjectOf(soldier)) {
      s->firstPersonFovTarget = fovFactor;
      s->firstPersonOffsetTarget = cameraOffset;
    }
  }
  // A weapon that ran dry hands over to the soldier's preferred item.
  void chooseNextItem(IObject* soldier) override {
    if (KsSoldierImpl* s = soldierObjectOf(soldier)) s->selectPreferredItem();
  }
  void playFireAnimation(IObject* soldier) override {
    if (KsSoldierImpl* s = soldierObjectOf(soldier)) s->playFireAnimation();
  }
};
SoldierWeaponHolder s_weaponHolder;

const bool s_holderInstalled = [] {
  if (!g_weaponHolder) g_weaponHolder = &s_weaponHolder;
  return true;
}();

}  // namespace

uint32_t KsSoldierImpl::lowerBodyFlags() {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  const tes2::geom::AsmState* state = machine ? machine->getState(lowerState) : nullptr;
  return state ? state->flags : 0;
}

bool KsSoldierImpl::isResolvedTemplate(IObject* object, int which) const {
  if (!object || !object->getTemplate() || !m_soldierTemplate) return false;
  const int32_t id = m_soldierTemplate->resolved().templateIds[which];
  return id != -1 && object->getTemplate()->getId() == id;
}

void KsSoldierImpl::weaponsChanged() {
  if (AIComponent* ai = rootAi()) ai->onWeaponsChanged();
}

// ---- The item holder.

int32_t KsSoldierImpl::itemIndexFor(IObject* item, int32_t index) {
  if (isItemIndex(index)) return index;
  IItem* part = itemOf(item);
  const int32_t own = part ? part->getItemIndex() : -1;
  return isItemIndex(own) ? own : -1;
}

bool KsSoldierImpl::isAddItemOk(IObject* item, int32_t index) {
  if (!itemOf(item)) return false;
  const int32_t at = itemIndexFor(item, index);
  if (at == -1) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "isAddItemOk(), wrong index:" << index << " item:" << nameOf(item);
    return false;
  }
  return m_weaponIds[static_cast<size_t>(at)] == -1;
}

bool KsSoldierImpl::addItem(IObject* item, int32_t index) {
  if (!item) return false;
  IItem* part = itemOf(item);
  if (!part) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "addItem(), not an item: " << nameOf(item);
    return false;
  }
  const int32_t at = itemIndexFor(item, index);
  if (at == -1) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "addItem(), wrong index:" << index << " item:" << nameOf(item);
    return false;
  }
  m_weaponIds[static_cast<size_t>(at)] = item->getId();
  if (getUpdateGroup() == c_updateGroupOwnUpdate) setUpdateGroupOfTree(item, c_updateGroupOwnUpdate);
  m_control.addWeapon(item);
  part->deactivate();
  if (m_player) part->setOwnerId(m_player->getId());
  if (m_firstPerson && m_soldierTemplate) passFirstPersonValueTo(item, m_soldierTemplate->firstPersonFov);
  weaponsChanged();
  return true;
}

IObject* KsSoldierImpl::getWeaponFromId(int32_t id) {
  for (size_t i = 0; i < weapons.size(); ++i)
    if (weapons[i] && weapons[i]->getId() == id) return m_control.getWeapon(static_cast<int32_t>(i));
  ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "getWeaponFromId not found:" << id;
  return nullptr;
}

IObject* KsSoldierImpl::getItem(int32_t index) {
  if (!isItemIndex(index)) return nullptr;
  const int32_t id = m_weaponIds[static_cast<size_t>(index)];
  if (id == -1) return nullptr;
  for (IObject* weapon : weapons)
    if (weapon && weapon->getId() == id) return weapon;
  ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "getItem() child not found";
  return nullptr;
}

IObject* KsSoldierImpl::removeItem(int32_t index) {
  if (!isItemIndex(index)) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "removeItem() wrong index:" << index;
    return nullptr;
  }
  int32_t& id = m_weaponIds[static_cast<size_t>(index)];
  if (id == -1) return nullptr;
  IObject* item = getWeaponFromId(id);
  if (!item) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "removeItem(): child not found";
    return nullptr;
  }
  if (item->getParent()) removeChild(item);
  id = -1;
  if (IItem* part = itemOf(item)) part->deactivate();
  passFirstPersonValueTo(item, -1.0f);
  weaponsChanged();
  return item;
}

IObject* KsSoldierImpl::removeItemObject(IObject* item) {
  if (!item) return nullptr;
  for (int32_t index = 1; isItemIndex(index); ++index)
    if (getItem(index) == item) return removeItem(index);
  return nullptr;
}

// ---- Selecting, raising and putting away.

void KsSoldierImpl::enableItem(int32_t index) { selectItem(static_cast<int8_t>(index), true); }

void KsSoldierImpl::setActiveItem(int32_t index) { selectItem(static_cast<int8_t>(index), false); }

void KsSoldierImpl::selectItem(int32_t index, bool byChoice) {
  if (index == activeItem || (lowerBodyFlags() & c_hideWeapon)) return;
  if (!isItemIndex(index)) {
    if (byChoice) {
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "enableItem(), wrong index:" << index;
      return;
    }
    if (isItemIndex(activeItem)) disableItem(activeItem);
    activeItem = index;
    return;
  }
  int32_t& id = m_weaponIds[static_cast<size_t>(index)];
  if (id == -1) return;
  IObject* chosen = nullptr;
  for (IObject* weapon : weapons)
    if (weapon && weapon->getId() == id) chosen = weapon;
  if (!chosen) {
    id = -1;
    return;
  }
  if (byChoice) {
    // A loaded linked item is taken instead (a launcher before its rifle).
    FireArmsTemplate* t = fireArmsTemplateOf(chosen);
    if (t && t->selectInhibitLink != -1) {
      IObject* linked = getItem(t->selectInhibitLink);
      FireArmsImpl* arms = fireArmsOf(linked);
      const int32_t* rounds = arms ? arms->getCurrentMagazine() : nullptr;
      if (rounds && *rounds > 0) {
        chosen = linked;
        index = t->selectInhibitLink;
      }
    }
  }
  IItem* part = itemOf(chosen);
  if (!part || !part->activate()) return;
  const int32_t previous = activeItem;
  if (isItemIndex(previous) && previous != index) disableItem(previous);
  activeItem = index;
  if (byChoice && !inputFrozen && m_player && !m_player->isBot() && !m_player->isRemote() && g_soldierItemActions)
    g_soldierItemActions->showSelectedItem(*this, index);
  if (!byChoice || previous != index) raiseActiveItem();
}

void KsSoldierImpl::disableItem(int32_t index) {
  index = static_cast<int8_t>(index);
  if (!isItemIndex(index)) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "disableItem(), wrong index:" << index;
    return;
  }
  int32_t& id = m_weaponIds[static_cast<size_t>(index)];
  if (id == -1) return;
  IObject* item = nullptr;
  for (IObject* weapon : weapons)
    if (weapon && weapon->getId() == id) item = weapon;
  if (!item) {
    id = -1;
    return;
  }
  if (item->getParent()) removeChild(item);
  if (IItem* part = itemOf(item)) part->deactivate();
}

void KsSoldierImpl::raiseActiveItem() {
  IObject* item = getItem(activeItem);
  if (!item) return;
  if (!item->getParent()) {
    item->setFlags(0, OFDisabled);
    addChild(item);
  }
  passFirstPersonValueTo(item, m_firstPerson && m_soldierTemplate ? m_soldierTemplate->firstPersonFov : -1.0f);
  if (FireArmsTemplate* t = fireArmsTemplateOf(item)) firstPersonOffsetTarget = t->soldierCameraPosition;
  firstPersonFovTarget = 1.0f;
  const uint32_t flags = lowerBodyFlags();
  const char* prefix = (flags & c_isLying)       ? "Ub_LieRaiseWeapon"
                       : (flags & c_isCrouching) ? "Ub_CrouchRaiseWeapon"
                                                 : "Ub_StandRaiseWeapon";
  if (tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine()) {
    const int32_t state = machine->findStateIndex(prefix + nameOf(item));
    if (state >= 0 && state != upperState) setBodyStateByName(1, prefix + nameOf(item));
  }
  if (g_soldierItemActions) g_soldierItemActions->refreshUpperBody(*this);
}

void KsSoldierImpl::setBodyStateByName(int32_t body, const std::string& name) {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  const int32_t state = machine ? machine->findStateIndex(name) : tes2::geom::c_asmNoState;
  if (state < 0) return;
  if (g_soldierItemActions)
    g_soldierItemActions->setBodyState(*this, body, state);
  else
    (body == 0 ? lowerState : upperState) = state;
}

IObject* KsSoldierImpl::activeItemObjectAsObject() { return isItemIndex(activeItem) ? getItem(activeItem) : nullptr; }

bool KsSoldierImpl::changeLockAllows() {
  IObject* item = activeItemObjectAsObject();
  if (!item || templateClassOf(item) != CLSID_HandFireArmsTemplate) return true;
  FireArmsImpl* arms = fireArmsOf(item);
  if (!arms) return true;
  const float cycle = arms->getCycleTimer();
  const float block = arms->getChangeBlockTime();
  return block == -1.0f ? cycle <= 0.0f : cycle <= block;
}

bool KsSoldierImpl::canChangeItem() { return recoilSteps == 0 && changeLockAllows(); }

// ---- Events.

void KsSoldierImpl::handleEvent(int32_t event, intptr_t value) {
  if (event == c_eventDestroyed) {
    BundleImpl::handleEvent(event, value);
    return;
  }
  if (dead) return;
  if (event == c_eventOpenParachute) {
    const int32_t fall = m_soldierTemplate ? m_soldierTemplate->resolved().movementStates[c_parachuteFallState] : -1;
    if (fall != -1 && lowerState == fall && g_soldierItemActions) g_soldierItemActions->openParachute(*this);
    return;
  }
  if (lowerBodyFlags() & c_hideWeapon) return;
  medicalProgress = -1.0f;
  repairProgressShown = -1.0f;
  if (event >= c_eventSelectFirst && event <= c_eventSelectLast) {
    if (recoilSteps != 0 || !changeLockAllows()) return;
    enableItem(event - 8);
    if (event == c_eventSelectExpPack) {
      IObject* active = activeItemObjectAsObject();
      if (active && !isResolvedTemplate(active, c_expPack)) enableItem(c_detonatorIndex);
    }
    return;
  }
  switch (event) {
    case c_eventFire:
    case c_eventAltFire:
    case c_eventReload:
      handleWeaponEvent(event, value);
      return;
    case c_eventVehicleLeft:
      vehicleLeft = nullptr;
      return;
    default:
      BundleImpl::handleEvent(event, value);
  }
}

void KsSoldierImpl::giveActiveItem(int32_t event, intptr_t value) {
  IObject* item = activeItemObjectAsObject();
  if (item && isEnabled(item)) item->handleEvent(event, value);
}

void KsSoldierImpl::handleWeaponEvent(int32_t event, intptr_t value) {
  IObject* item = activeItemObjectAsObject();
  if (event == c_eventReload) {
    giveActiveItem(event, value);
    playReloadAnimation();
    return;
  }
  if (item && !isEnabled(item)) return;
  if (event == c_eventAltFire) {
    IItem* part = itemOf(item);
    if (part && part->isSelectable()) {
      if (isResolvedTemplate(item, c_expPack)) {
        enableItem(c_detonatorIndex);
        return;
      }
      if (isResolvedTemplate(item, c_detonator)) {
        handleEvent(c_eventSelectExpPack, value);
        return;
      }
    }
    giveActiveItem(event, value);
    return;
  }
  // Fire or use.
  bool give = true;
  if (isResolvedTemplate(item, c_detonator)) {
    FireArmsImpl* detonator = fireArmsOf(item);
    if (detonator && detonator->isReadyToFire()) {
      IObject* pack = getItem(c_expPackIndex);
      FireArmsImpl* packArms = isResolvedTemplate(pack, c_expPack) ? fireArmsOf(pack) : nullptr;
      if (packArms)
        packArms->retireProjectiles();
      else
        ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "ExpPack NotFound!";
    }
  } else if (isResolvedTemplate(item, c_medPack) || isResolvedTemplate(item, c_repairPack)) {
    FireArmsImpl* pack = fireArmsOf(item);
    const int32_t* rounds = pack ? pack->getCurrentMagazine() : nullptr;
    const float needed = std::floor(fireArmsTemplateOf(item)->reloadTime);
    if (rounds && static_cast<float>(*rounds) > needed) {
      const bool medical = isResolvedTemplate(item, c_medPack);
      // Without the actions in place the pack works as a plain weapon.
      if (g_soldierItemActions)
        give = medical ? g_soldierItemActions->useMedPack(*this) : g_soldierItemActions->repair(*this);
    }
  }
  if (give) giveActiveItem(event, value);
  signalOutOfAmmo();
}

void KsSoldierImpl::signalOutOfAmmo() {
  IObject* item = activeItemObjectAsObject();
  FireArmsImpl* arms = fireArmsOf(item);
  if (!m_firstPerson || !arms || arms->getReloadTimer() > 0.0f || fireArmsTemplateOf(item)->magSize <= 0) return;
  const std::vector<int32_t>& magazines = arms->getMagazines();
  if (!magazines.empty() && magazines.front() > 0) return;
  if (auto* bundle = tes2::queryAs<IAnimatedBundle>(item, IID_IAnimatedBundle))
    bundle->setAnimationStateByName("WeaponOutOfAmmo" + nameOf(item));
}

void KsSoldierImpl::playReloadAnimation() {
  FireArmsImpl* arms = fireArmsOf(activeItemObjectAsObject());
  if (!arms || !arms->isReloadJustStarted()) return;
  const bool lying = (lowerBodyFlags() & c_isLying) != 0;
  // A crawling soldier seen from outside keeps his crawl.
  const bool crawling = lying && !m_firstPerson && g_soldierItemActions && g_soldierItemActions->isLowerBodyMoving(*this);
  if (!crawling) setBodyStateByName(1, lying ? "Ub_LieReload" : "Ub_StandReload");
  swayPitch = 0.0f;
  swayYaw = 0.0f;
}

void KsSoldierImpl::playFireAnimation() {
  setBodyStateByName(1, (lowerBodyFlags() & c_isLying) ? "Ub_LieFire" : "Ub_Fire");
}

// ---- Recoil.

void KsSoldierImpl::startRecoil() {
  FireArmsTemplate* t = fireArmsTemplateOf(activeItemObjectAsObject());
  if (!t || !t->hasRecoilForce) return;
  // Seeded by the step, so a repeated step draws the same recoil again.
  tes2::Random random(g_game ? g_game->getStepNumber() : 0);
  random.next();
  recoilPitch = t->recoilForceUp.draw(random);
  recoilYaw = t->recoilForceLeftRight.draw(random);
  recoilSteps = t->goBackOnRecoil ? c_recoilStepsGoingBack : c_recoilStepsStaying;
}

float KsSoldierImpl::recoilFactor(float amplitude) {
  IObject* item = activeItemObjectAsObject();
  if (!item) return 0.0f;
  FireArmsTemplate* t = fireArmsTemplateOf(item);
  if (!t || !t->hasRecoilForce) {
    recoilSteps = 0;
    return 0.0f;
  }
  const int32_t last = t->goBackOnRecoil ? c_recoilStepsGoingBack : c_recoilStepsStaying;
  if (recoilSteps < 0 || recoilSteps > last) return 0.0f;
  const float curve = t->goBackOnRecoil ? c_recoilGoingBack[recoilSteps] : c_recoilStaying[recoilSteps];
  FireArmsImpl* arms = fireArmsOf(item);
  return amplitude * (arms ? arms->getDeviationModifier() : 1.0f) * curve;
}

float KsSoldierImpl::getRecoilPitch() { return recoilFactor(recoilPitch); }

float KsSoldierImpl::getRecoilYaw() { return recoilFactor(recoilYaw); }

// ---- What the soldier's other steps ask of the holder.

bool KsSoldierImpl::itemAllowsAnimationChange() { return changeLockAllows(); }

void KsSoldierImpl::useRecoilStep(float& turn, float& look) {
  // Both read the curve at the steps left before this step is used.
  turn += getRecoilYaw();
  look += getRecoilPitch();
  if (recoilSteps > 0) --recoilSteps;
}

void KsSoldierImpl::selectPreferredItemOfKit() {
  IObject* active = activeItemObjectAsObject();
  if (isResolvedTemplate(active, c_expPack)) {
    FireArmsImpl* pack = fireArmsOf(active);
    if (pack && pack->getTotalAmmo() == 0) {
      enableItem(c_detonatorIndex);
      return;
    }
  }
  const std::vector<int32_t> order = kitItemOrder();
  for (int32_t index : order) {
    if (index < 1) break;
    IObject* item = getItem(index);
    FireArmsImpl* arms = fireArmsOf(item);
    // -1 is an endless supply; an item without rounds always has some.
    if (item && (!arms || arms->getTotalAmmo() != 0)) {
      enableItem(index);
      return;
    }
  }
  // A first index below 1 is logged by enableItem.
  if (!order.empty()) enableItem(order.front());
}

void KsSoldierImpl::tellItemJump(bool jump) {
  IObject* item = activeItemObjectAsObject();
  if (!item || templateClassOf(item) != CLSID_HandFireArmsTemplate) return;
  auto* arms = dynamic_cast<HandFireArmsImpl*>(item);
  if (arms && arms->isActive()) arms->updateDeviation(jump);
}

}  // namespace orka::ks
