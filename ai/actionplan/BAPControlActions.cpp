#include "ai/actionplan/BAPControlActions.h"

#include <algorithm>
#include <cmath>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;

namespace {

tes2::Random* s_planRandom = nullptr;
WaterDepthSource s_waterDepth = nullptr;

void fallback(bool& ok, bool& finished) {
  ok = false;
  finished = true;
}

}  // namespace

std::unique_ptr<BAPCondition> adoptCondition(std::unique_ptr<BAPCondition> condition, const void* owner) {
  if (condition) condition->take(owner);
  return condition;
}

tes2::Random& planRandom() { return s_planRandom ? *s_planRandom : tes2::sharedRandom(); }
void setPlanRandom(tes2::Random* random) { s_planRandom = random; }
float drawPlanUnit() {
  const uint32_t r = uint32_t(planRandom().next());
  return float(double((r >> 8) + 1u) / 8388608.0);
}

void setWaterDepthSource(WaterDepthSource source) { s_waterDepth = source; }
float waterDepthAt(float x, float z) {
  if (s_waterDepth) return s_waterDepth(x, z);
  IAIWorld* world = IAIWorld::instance();
  return world ? world->getWaterLevel(x, z) - world->getHeight(x, z) : 0.0f;
}

IControlledBot* asControlled(IBot* bot) { return bot ? dynamic_cast<IControlledBot*>(bot) : nullptr; }

bool ownPlaceOf(IControlledBot* bot, ObjectPlace& place) {
  return bot && bot->getPlace(bot->getObjectHandle(), place);
}

tes2::Vec3 unitVector(const tes2::Vec3& v) {
  const float squared = v.lengthSquared();
  if (std::fabs(squared - 1.0f) <= 1.1920929e-7f) return v;
  if (squared < 1.4210855e-14f) return {};
  return v * (1.0f / std::sqrt(squared));
}

float extraAimError(const AimErrorRefresh& refresh) {
  if (refresh.shooterAir || !refresh.targetAir) return 0.0f;
  return refresh.shooterSecondary && !refresh.shooterNaval ? 3.0f : 1.0f;
}

PoseSelector::PoseSelector(int32_t defaultPose, int32_t dangerPose, float thresholdBase, int32_t lowAreaPose,
                           float areaThreshold, float minInterval)
    : m_defaultPose(defaultPose),
      m_dangerPose(dangerPose),
      m_dangerThreshold(thresholdBase * (1.0f + 5.0f * drawPlanUnit())),
      m_lowAreaPose(lowAreaPose),
      m_currentPose(defaultPose),
      m_areaThreshold(std::clamp(areaThreshold, -1.0f, 1.0f)),
      m_minInterval(minInterval) {}

int32_t PoseSelector::choose(float danger, float areaValue, float now, const tes2::Vec3& position) {
  if (now - m_lastChoiceTime < m_minInterval) return m_currentPose;
  m_lastChoiceTime = now;
  if (danger > m_dangerThreshold)
    m_currentPose = m_dangerPose;
  else if (areaValue < m_areaThreshold)
    m_currentPose = m_lowAreaPose;
  else
    m_currentPose = m_defaultPose;
  const float depth = waterDepthAt(position.x, position.z);
  if (depth > 0.4f) {
    m_currentPose = 1;
    return 1;
  }
  if (depth > 0.0f && m_currentPose == 3) m_currentPose = 2;
  return m_currentPose;
}

// --- buttons ---

BAPATrigger::BAPATrigger(int32_t input, std::unique_ptr<BAPCondition> press, std::unique_ptr<BAPCondition> finish,
                         uint32_t maskLow, uint32_t maskHigh, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_input(input),
      m_press(adoptCondition(std::move(press), this)),
      m_finish(adoptCondition(std::move(finish), this)) {}

bool BAPATrigger::execute(IBot&, bool& ok, bool& finished) {
  fallback(ok, finished);
  return false;
}

void BAPATrigger::getDebugText(int level, std::string& text) const {
  if (level != 0) text = "Pushed button with id '" + std::to_string(m_input) + "'";
}

BAPATriggerContinously::BAPATriggerContinously(int32_t input, std::unique_ptr<BAPCondition> press,
                                               std::unique_ptr<BAPCondition> release,
                                               std::unique_ptr<BAPCondition> stop, uint32_t maskLow,
                                               uint32_t maskHigh, int32_t creator)
    : BAPStatement(creator, (uint64_t(maskHigh) << 32) | maskLow),
      m_input(input),
      m_press(adoptCondition(std::move(press), this)),
      m_release(adoptCondition(std::move(release), this)),
      m_stop(adoptCondition(std::move(stop), this)) {}

bool BAPATriggerContinously::execute(IBot&, bool& ok, bool& finished) {
  fallback(ok, finished);
  return false;
}

// --- pose ---

BAPASoldierPose::BAPASoldierPose(int32_t pose, std::unique_ptr<BAPCondition> apply, int32_t creator)
    : BAPStatement(creator, playerInputBit(io::c_PILie) | playerInputBit(io::c_PICrouch)),
      m_selector(pose, pose, 2.0f, pose, 0.0f, 5.0f),
      m_apply(adoptCondition(std::move(apply), this)) {}

BAPASoldierPose::BAPASoldierPose(int32_t pose, std::unique_ptr<BAPCondition> apply,
                                 std::unique_ptr<BAPCondition> end, int32_t creator)
    : BAPStatement(creator, playerInputBit(io::c_PILie) | playerInputBit(io::c_PICrouch)),
      m_selector(pose, pose, 2.0f, pose, 0.0f, 5.0f),
      m_apply(adoptCondition(std::move(apply), this)),
      m_end(adoptCondition(std::move(end), this)) {}

BAPASoldierPose::BAPASoldierPose(int32_t defaultPose, int32_t dangerPose, int32_t thresholdBase, int32_t lowAreaPose,
                                 float areaThreshold, std::unique_ptr<BAPCondition> apply,
                                 std::unique_ptr<BAPCondition> end, int32_t creator)
    : BAPStatement(creator, playerInputBit(io::c_PILie) | playerInputBit(io::c_PICrouch)),
      m_selector(defaultPose, dangerPose, float(thresholdBase), lowAreaPose, areaThreshold, 5.0f),
      m_apply(adoptCondition(std::move(apply), this)),
      m_end(adoptCondition(std::move(end), this)) {}

bool BAPASoldierPose::execute(IBot&, bool& ok, bool& finished) {
  fallback(ok, finished);
  return false;
}

// --- reset ---

BAPAResetControls::BAPAResetControls(bool axes, bool mouseLook, bool buttons, int32_t creator)
    : BAPStatement(creator, 0), m_axes(axes), m_mouseLook(mouseLook), m_buttons(buttons) {}

BAPAResetControls::BAPAResetControls(int32_t input, int32_t creator)
    : BAPStatement(creator, playerInputBit(input)), m_input(input) {}

bool BAPAResetControls::execute(IBot&, bool& ok, bool& finished) {
  ok = true;
  finished = true;
  return true;
}

// --- weapon change ---

BAPAChangeWeapon::BAPAChangeWeapon(IBot* bot, int32_t weaponIndex, int32_t creator)
    : BAPStatement(creator, 0), m_weaponIndex(weaponIndex) {
  auto* controlled = dynamic_cast<IControlledBot*>(bot);
  if (controlled && controlled->getCurrentWeaponIndex() >= 0) m_weapon = controlled->getWeapon(weaponIndex);
  if (m_weapon) setMask(playerInputBit(m_weapon->getSelectionInput()));
}

bool BAPAChangeWeapon::execute(IBot& bot, bool& ok, bool& finished) {
  auto* controlled = dynamic_cast<IControlledBot*>(&bot);
  // Built without its weapon, or the bot's object gone: nothing to switch to.
  if (!m_weapon || !controlled) {
    fallback(ok, finished);
    return true;
  }
  const int32_t current = controlled->getCurrentWeaponIndex();
  if (current < 0) {
    fallback(ok, finished);
    return true;
  }
  io::PlayerInputState& state = controlled->controls();
  const int32_t select = m_weapon->getSelectionInput();
  if (current != m_weaponIndex) {
    for (int input : {io::c_PIFire, io::c_PIAltFire, io::c_PIReload}) writeInput(state, input, 0.0f);
    setCheckedInput(state, select, 1.0f, "1");
    ok = true;
    finished = false;
    return true;
  }
  setCheckedInput(state, select, 0.0f, "1");
  for (int input : {io::c_PIFire, io::c_PIAltFire, io::c_PIReload}) writeInput(state, input, 0.0f);
  ok = true;
  finished = m_weapon->isReady();
  if (!finished) {
    const std::vector<int32_t>& counts = m_weapon->getMagazineCounts();
    if (!counts.empty() && counts.front() == 0) writeInput(state, io::c_PIReload, 1.0f);
  }
  return true;
}

}  // namespace orka::ks::ai
