#include "ai/bot/world/AIWeaponObject.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/core/CheckAllocation.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/SimpleObject.h"
#include "game/objects/FireArms.h"
#include "game/objects/FireArmsServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks::ai {

namespace world = tes2::world;

// Told of every shot of the fire arm; lives exactly as long as its weapon object.
class AIWeaponData::UseListener final : public IFireListener {
 public:
  explicit UseListener(AIWeaponData& owner) : m_owner(owner) {}
  void onFire(world::IObject* /*weapon*/) override { m_owner.onShot(); }

 private:
  AIWeaponData& m_owner;
};

AIWeaponData::AIWeaponData(world::IObject* weapon, AIWeaponTemplate& weaponTemplate)
    : m_template(weaponTemplate),
      m_heldTemplate(weaponTemplate.isRegistered() ? &weaponTemplate : nullptr),
      m_weapon(weapon) {
  if (m_heldTemplate) m_heldTemplate->hold();
}

AIWeaponData::~AIWeaponData() {
  if (m_heldTemplate) m_heldTemplate->letGo();
}

tes2::IBase* AIWeaponData::queryInterface(tes2::InterfaceId id) {
  return id == tes2::IID_IBase || id == world::CIAiWeapon ? static_cast<AIComponent*>(this) : nullptr;
}

FireArmsImpl* AIWeaponData::firearm() const {
  if (!m_firearm) m_firearm = dynamic_cast<FireArmsImpl*>(m_weapon);
  return m_firearm;
}

void AIWeaponData::start() {
  FireArmsImpl* weapon = firearm();
  if (!weapon) return;
  // The fire arm calls its listeners without a test: register only a listener that exists.
  if (!m_useListener) {
    m_useListener.reset(checkAllocation(new (std::nothrow) UseListener(*this)));
    if (m_useListener) weapon->addFireListener(m_useListener.get());
  }
  if (!m_template.isFilled()) measureProjectile();
}

void AIWeaponData::measureProjectile() {
  FireArmsImpl* weapon = firearm();
  const int32_t ammunition = getAmmunition();
  const int32_t fullLoad = getMagazineCount() * ammunition;
  // The fire arm's own muzzle velocity; the template keeps one its script set.
  const FireArmsTemplate* armTemplate = weapon ? weapon->getFireArmsTemplate() : nullptr;
  const float exitVelocity = armTemplate ? armTemplate->velocity : 0.0f;
  world::IObjectTemplate* projectileTemplate = weapon ? weapon->getProjectileTemplate() : nullptr;
  if (!projectileTemplate) {
    m_template.takeWeaponValues(0.0f, 0.0f, exitVelocity, -1, ammunition, fullLoad);
    return;
  }
  world::IObject* projectile = projectileTemplate->createObject();
  if (!projectile) {
    // Nothing measured: the template stays unfilled and a later start tries again.
    logAllocationFailed();
    return;
  }
  auto* node = static_cast<world::IPhysicsNode*>(projectile->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode));
  const float mass = node && node->getMass() > 0.0f ? node->getMass() : 1.0f;
  const float radius = projectile->getRadius();
  // The projectile's material picks the impact effect of a shot the AI decides.
  if (const auto* simple = dynamic_cast<const world::SimpleObjectImpl*>(projectile))
    m_template.impactEffect = simple->getMaterial();
  projectile->release();
  // The shell's own drag and gravity modifier, as its physics node flies it:
  // a shell that falls must not be aimed as one that flies straight.
  const auto* simple = dynamic_cast<const world::SimpleObjectTemplate*>(projectileTemplate);
  const auto* shell =
      static_cast<const ProjectileTemplate*>(projectileTemplate->queryTemplateInterface(CLSID_ProjectileTemplate));
  const float drag = std::numbers::pi_v<float> * radius * radius * (simple ? simple->drag : 0.0f) / mass;
  m_template.takeWeaponValues(drag, shell ? shell->gravityModifier : 0.0f, exitVelocity, 0, ammunition, fullLoad);
}

namespace {

// The fire arm takes a shot's round from its magazine only when the shot's
// fire cycle ends (a second after it at a round a second): the AI counts the
// round spent from the shot on. Counted at the cycle's end, the magazine of a
// slow rifle changed a second after the press, and the fire plan took that
// change for a second shot (and its burst ended halfway).
int32_t ammunitionOf(FireArmsImpl& weapon) {
  const int32_t total = weapon.getTotalAmmo();
  return total > 0 ? std::max(0, total - weapon.getRoundsInCycle()) : total;
}

std::vector<int32_t> magazinesOf(FireArmsImpl& weapon) {
  std::vector<int32_t> magazines = weapon.getMagazines();
  if (!magazines.empty() && magazines.front() > 0)
    magazines.front() = std::max(0, magazines.front() - weapon.getRoundsInCycle());
  return magazines;
}

}  // namespace

int32_t AIWeaponData::getAmmunition() const {
  FireArmsImpl* weapon = firearm();
  return weapon ? ammunitionOf(*weapon) : 0;
}

bool AIWeaponData::isReadyToFire() const {
  FireArmsImpl* weapon = firearm();
  return weapon && weapon->isReadyToFire();
}

void AIWeaponData::setShotsResolvedByAI(bool on) {
  if (FireArmsImpl* weapon = firearm()) weapon->setSpawnSuppressed(on);
  if (!on) {
    m_shotsToDecide = 0;
    m_delayedShotDecided = false;
  }
}

void AIWeaponData::onShot() {
  markUsed();
  FireArmsImpl* weapon = firearm();
  if (m_delayedShotDecided)
    m_delayedShotDecided = false;
  else if (weapon && weapon->isSpawnSuppressed())
    ++m_shotsToDecide;
}

bool AIWeaponData::takeShotToDecide(bool triggerHeld) {
  if (m_shotsToDecide > 0) {
    --m_shotsToDecide;
    return true;
  }
  FireArmsImpl* weapon = firearm();
  if (!triggerHeld || m_delayedShotDecided || !weapon || !weapon->isShotDelayed()) return false;
  m_delayedShotDecided = true;
  return true;
}

bool AIWeaponData::isFiring() const {
  FireArmsImpl* weapon = firearm();
  return weapon && weapon->isBusyFiring();
}

int32_t AIWeaponData::getMagazineCount() const {
  FireArmsImpl* weapon = firearm();
  if (!weapon || weapon->getTotalAmmo() < 0) return -1;
  return int32_t(weapon->getMagazines().size());
}

std::vector<int32_t> AIWeaponData::getMagazines() const {
  FireArmsImpl* weapon = firearm();
  return weapon ? magazinesOf(*weapon) : std::vector<int32_t>();
}

// The frame its shots leave along: for a weapon fired along its holder's
// view, the view. The hand-held rifle's own frame is its hand's, the barrel
// along -z: aimed by it, the bots' solved shot passed some 100 units wide of
// what their view was laid on, and an infantry fire plan never found its aim
// precise enough to press the trigger.
tes2::Mat4 AIWeaponData::getTransform() const {
  if (FireArmsImpl* weapon = firearm()) return weapon->getFireTransform();
  return m_weapon ? m_weapon->getTransform() : tes2::Mat4();
}

float AIWeaponData::getStateValue() const {
  FireArmsImpl* weapon = firearm();
  return weapon ? weapon->getHeat() : 0.0f;
}

bool AIWeaponData::reloadsItself() const {
  FireArmsImpl* weapon = firearm();
  const FireArmsTemplate* weaponTemplate = weapon ? weapon->getFireArmsTemplate() : nullptr;
  return weaponTemplate && weaponTemplate->autoReload;
}

float AIWeaponData::getShotInterval() const {
  FireArmsImpl* weapon = firearm();
  const FireArmsTemplate* weaponTemplate = weapon ? weapon->getFireArmsTemplate() : nullptr;
  return weaponTemplate && weaponTemplate->roundOfFire > 0.0f ? 1.0f / weaponTemplate->roundOfFire : 0.0f;
}

bool AIWeaponData::canOverheat() const {
  FireArmsImpl* weapon = firearm();
  const FireArmsTemplate* weaponTemplate = weapon ? weapon->getFireArmsTemplate() : nullptr;
  return weaponTemplate && weaponTemplate->heatAddWhenFire > 0.0f;
}

tes2::Vec3 AIWeaponData::getPosition() const { return m_weapon ? m_weapon->getPosition() : tes2::Vec3(); }

void AIWeaponData::markUsed() { m_lastUseTime = AIClock::instance() ? AIClock::instance()->now() : 0.0f; }

int32_t AIWeaponData::addAmmunition(float fraction) {
  const float n = float(m_template.ammunitionUnit) * fraction + m_carry;
  const float whole = std::floor(n);
  m_carry = n - whole;
  if (FireArmsImpl* weapon = firearm()) weapon->addAmmo(int32_t(whole));
  return int32_t(whole);
}

float AIWeaponData::setDeviation(float skill, float time, float factor) {
  const float now = AIClock::instance() ? AIClock::instance()->now() : 0.0f;
  const float k = 1.0f - skill;
  const float rest = std::fmax(0.0f, m_template.getDeviationCorrectionTime() * k - (now - time));
  const float deviation = (m_template.getDeviationCorrectionRate() * rest + 0.25f * k) * m_template.deviation +
                          (1.0f - 0.75f * skill) * factor;
  if (FireArmsImpl* weapon = firearm()) weapon->setExtraDeviation(deviation);
  return deviation;
}

bool AIWeaponSnapshot::refresh() {
  FireArmsImpl* weapon = firearm();
  if (!weapon) return true;
  m_transform = weapon->getFireTransform();
  m_position = weapon->getPosition();
  m_ammunition = float(ammunitionOf(*weapon));
  if (m_ammunition > 0.0f) m_magazines = magazinesOf(*weapon);
  return true;
}

}  // namespace orka::ks::ai
