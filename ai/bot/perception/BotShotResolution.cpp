// The shots the AI decides itself: a bot firing at a bot below full detail
// launches no projectile; the draw books the hit with the bot manager (which
// hands it to the server as damage), tells the target bot, leaves an impact
// effect and tells the bots around of the impact and the line of fire.
#include <memory>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/bots/MoraleAdmin.h"
#include "ai/bot/perception/ShotTracker.h"
#include "ai/planinterpreter/ShotResolution.h"
#include "engine/world/SimpleObject.h"

namespace orka::ks::ai {

namespace {

// A tenth of the target's full hit points: a sure shot (margin about 1)
// takes a fifth of a fresh target. The tree's AI objects keep no hit scale.
constexpr float c_hitScaleOfHitPoints = 0.1f;

// What the AI data of the target offers for the draw. No template of ours
// gives a unit a hit table: the strengths of its Unit part are those its
// weapons deal, and read as a hit table they made every evenly armed pair of
// soldiers all but miss (q below a tenth). Without one, the draw's base of
// 0.5 holds for every shooter.
struct TargetData {
  float hitScale = 0.0f;
  int32_t material = -1;
};

TargetData targetDataOf(AIObjectInformation& target) {
  TargetData data;
  if (auto* physical = physicalPartOf(target.getPart(0)))
    data.hitScale = physical->getFullHitPoints() * c_hitScaleOfHitPoints;
  if (AIObjectAdapter* adapter = target.getAIObject())
    if (const auto* simple = dynamic_cast<const tes2::world::SimpleObjectImpl*>(adapter->getWorldObject()))
      data.material = simple->getMaterial();
  return data;
}

// The traces of the shot in the bots, the bot manager and the world.
class BotShotOutcome final : public IShotOutcome {
 public:
  BotShotOutcome(Bot& shooter, AIObjectAdapter& shooterObject, AIWeaponData& weapon, Bot* targetBot,
                 AIObjectHandle target, const tes2::Vec3& targetPosition, int32_t targetMaterial)
      : m_shooter(shooter),
        m_shooterObject(shooterObject),
        m_weapon(weapon),
        m_targetBot(targetBot),
        m_target(target),
        m_targetPosition(targetPosition),
        m_targetMaterial(targetMaterial) {}

  void setResolvedByAI(bool on) override { m_weapon.setShotsResolvedByAI(on); }

  bool bookShot(int32_t weaponIndex, float damage) override {
    SensedInfo* memory = m_shooter.findSensedInfo(m_target);
    if (!memory) return false;
    memory->flag = true;
    ++memory->shotCount;
    if (booksWeaponDamage(weaponIndex)) {
      memory->firedDamage[size_t(weaponIndex)] += damage;
      if (const AIObjectInformation* target = resolveAIObject(m_target)) m_shooter.countSentAtPlayer(*target, damage);
    }
    return true;
  }

  void bookHit(float value, int32_t weaponIndex, float damage) override {
    if (IBotManager* bots = IBotManager::instance())
      bots->addDamage(value, m_targetBot->getIndex(), m_shooter.getIndex());
    if (SensedInfo* memory = m_shooter.findSensedInfo(m_target)) {
      ++memory->hitCount;
      if (booksWeaponDamage(weaponIndex)) memory->confirmedDamage[size_t(weaponIndex)] += damage;
    }
    if (IAIShotListener* listener = IAIShotListener::instance())
      listener->reportHit(m_shooterObject, *m_targetBot, m_targetPosition);
  }

  float groundHeight(float x, float z) override {
    IAIWorld* world = IAIWorld::instance();
    return world ? world->getHeight(x, z) : 0.0f;
  }

  void impact(const tes2::Vec3& at, bool onTarget) override {
    IAIWorld* world = IAIWorld::instance();
    const int32_t effect = m_weapon.getTemplate().impactEffect;
    if (!world || effect < 0) return;
    const int32_t material = onTarget ? m_targetMaterial : world->getMaterialIndex(at.x, at.z);
    if (material >= 0) world->queueAIRequest(at, uint32_t(effect), uint32_t(material));
  }

  void reportShot() override {
    IAIShotListener* listener = IAIShotListener::instance();
    if (!listener) return;
    listener->reportImpact(m_targetPosition, m_shooterObject.getWorldObject());
    listener->reportShot(m_shooterObject, m_targetPosition);
  }

 private:
  Bot& m_shooter;
  AIObjectAdapter& m_shooterObject;
  AIWeaponData& m_weapon;
  Bot* m_targetBot;
  AIObjectHandle m_target;
  tes2::Vec3 m_targetPosition;
  int32_t m_targetMaterial;
};

}  // namespace

void Bot::noteRoundTarget(AIObjectHandle target) {
  const AIObjectInformation* aimed = resolveAIObject(target);
  const std::string name = aimed && aimed->getAIObject() ? aimed->getAIObject()->getTemplateName() : std::string();
  m_roundTarget = name.empty() ? "-" : name;
}

void Bot::bookRoundSent() {
  noteRoundTarget(m_target);
  const int32_t weaponIndex = getCurrentWeaponIndex();
  AIWeaponData* weapon = booksWeaponDamage(weaponIndex) ? weaponInSlot(weaponIndex) : nullptr;
  AIObjectInformation* aimed = weapon ? resolveAIObject(m_target) : nullptr;
  SensedInfo* memory = aimed ? findSensedInfo(m_target) : nullptr;
  if (!memory) return;
  const float damage = damageOf(weapon->getTemplate().getStrengths().data(), strengthTypeOf(*aimed));
  memory->firedDamage[size_t(weaponIndex)] += damage;
  countSentAtPlayer(*aimed, damage);
}

bool Bot::isPlayersSoldier(const AIObjectInformation& target) {
  IBotManager* bots = IBotManager::instance();
  AIObjectAdapter* object = target.getAIObject();
  return bots && object && target.hasType(ITSoldier) && !bots->botForObject(object);
}

void Bot::countSentAtPlayer(const AIObjectInformation& target, float damage) {
  if (isPlayersSoldier(target)) m_sentAtPlayers += damage;
}

void Bot::resolveShotAt(AIObjectHandle target) {
  AIObjectInformation* own = resolveAIObject(m_soldierHandle);
  AIObjectAdapter* shooter = own ? own->getAIObject() : nullptr;
  AIObjectInformation* aimed = resolveAIObject(target);
  AIObjectAdapter* targetObject = aimed ? aimed->getAIObject() : nullptr;
  const int32_t weaponIndex = getCurrentWeaponIndex();
  AIWeaponData* weapon = weaponIndex >= 0 ? weaponInSlot(weaponIndex) : nullptr;
  if (!shooter || !targetObject || !weapon) return;

  IBotManager* bots = IBotManager::instance();
  Bot* targetBot = bots ? bots->botForObject(targetObject) : nullptr;
  const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
  const TargetData data = targetDataOf(*aimed);
  ShotSituation shot;
  shot.targetIsBot = targetBot != nullptr;
  shot.targetAtFullDetail = targetBot && targetBot->getLodLevel() == BLLFull;
  shot.shooterInAir = own->hasType(ITAir);
  shot.indirect = weaponTemplate.indirect;
  const int32_t fire = weaponTemplate.weaponFire;
  // The weapon fires in the game's step after the press, and a bot below
  // full detail is decided for only now and then: the shots the arm fired
  // since the last decision are decided, one a call, whatever the trigger does now.
  const auto pressed = [fire](const tes2::io::PlayerInputState& input) {
    return fire >= 0 && fire < tes2::io::c_playerInputCount && input.hasInput(fire) && input.values[fire] != 0.0f;
  };
  shot.firing = weapon->takeShotToDecide(pressed(m_input) || pressed(m_lastControls));
  if (shot.firing) noteRoundTarget(target);
  shot.weaponIndex = weaponIndex;
  if (IAISettings* settings = IAISettings::instance()) shot.skill = settings->getBotSkill();
  shot.hitBase = hitBaseOf(nullptr, strengthTypeOf(*own));
  shot.damage = damageOf(weaponTemplate.getStrengths().data(), strengthTypeOf(*aimed));
  shot.hitScale = data.hitScale;
  shot.hitRadius = targetObject->getRadius();
  shot.naval = aimed->hasType(ITNaval);
  shot.shooter = shooter->getPosition();
  shot.target = targetObject->getPosition();
  BotShotOutcome outcome(*this, *shooter, *weapon, targetBot, target, shot.target, data.material);
  resolveShot(shot, aiRandom(), outcome);
}

}  // namespace orka::ks::ai
