#include "ai/bot/world/AITemplates.h"

#include <algorithm>
#include <new>
#include <numbers>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Debug.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks::ai {

namespace {

bool validStrengthType(int32_t type) { return type >= 0 && type < CSTNumberOfTypes; }

// Degrees to radians through one single-precision factor, clamped to a half
// turn either way: 180 degrees lands just beyond pi and is clamped to it.
float clampedRadians(float degrees) {
  constexpr float c_pi = 3.1415927f;
  constexpr float c_radiansPerDegree = c_pi * (1.0f / 180.0f);
  return std::clamp(degrees * c_radiansPerDegree, -c_pi, c_pi);
}

tes2::Vec3 clampedRadians(const tes2::Vec3& degrees) {
  return {clampedRadians(degrees.x), clampedRadians(degrees.y), clampedRadians(degrees.z)};
}

// Each input sets the bit of its id modulo 32: "PINone" (52) bit 20, an
// unknown input (-1) bit 31.
uint32_t inputBit(int32_t input) { return uint32_t(1) << (uint32_t(input) & 31u); }

}  // namespace

// --- Plug-ins ---

AIObjectPart* AITemplatePlugIn::createPart(AIObjectAdapter& aiObject, AITemplate& /*aiTemplate*/) {
  return checkAllocation(new (std::nothrow) PlugInPart(aiObject, getKindIndex()));
}

AIObjectPart* AIPhysicalPlugIn::createPart(AIObjectAdapter& aiObject, AITemplate& /*aiTemplate*/) {
  return checkAllocation(new (std::nothrow) PhysicalObjectPart(aiObject, *this));
}

AIObjectPart* AICoverPlugIn::createPart(AIObjectAdapter& aiObject, AITemplate& /*aiTemplate*/) {
  return checkAllocation(new (std::nothrow) CoverObjectPart(aiObject, *this));
}

AIObjectPart* AIMobilePlugIn::createPart(AIObjectAdapter& aiObject, AITemplate& /*aiTemplate*/) {
  return checkAllocation(new (std::nothrow) MobileObjectPart(aiObject, *this));
}

AIObjectPart* AIArmamentPlugIn::createPart(AIObjectAdapter& aiObject, AITemplate& /*aiTemplate*/) {
  return checkAllocation(new (std::nothrow) ArmamentObjectPart(aiObject, *this));
}

AIObjectPart* AIControlInfoPlugInBase::createPart(AIObjectAdapter& aiObject, AITemplate& /*aiTemplate*/) {
  return checkAllocation(new (std::nothrow) ControlInfoObjectPart(aiObject, *this));
}

AIObjectPart* AIUnitPlugIn::createPart(AIObjectAdapter& aiObject, AITemplate& /*aiTemplate*/) {
  return checkAllocation(new (std::nothrow) UnitObjectPart(aiObject, this));
}

void AIUnitPlugIn::setBattleStrength(int32_t type, int32_t value) {
  if (validStrengthType(type)) battleStrength[size_t(type)] = value;
}

void AIUnitPlugIn::setStrategicStrength(int32_t index, int32_t value) {
  if (index >= 0 && index < 2) strategicStrength[size_t(index)] = value;
}

AIControlInfoPlugInBase::AIControlInfoPlugInBase()
    : cameraRelativeMinRotation(-std::numbers::pi_v<float>, -std::numbers::pi_v<float>, -std::numbers::pi_v<float>),
      cameraRelativeMaxRotation(std::numbers::pi_v<float>, std::numbers::pi_v<float>, std::numbers::pi_v<float>) {}

void AIControlInfoPlugInBase::setCameraRelativeMinRotationDeg(const tes2::Vec3& degrees) {
  cameraRelativeMinRotation = clampedRadians(degrees);
}

void AIControlInfoPlugInBase::setCameraRelativeMaxRotationDeg(const tes2::Vec3& degrees) {
  cameraRelativeMaxRotation = clampedRadians(degrees);
}

uint32_t AIControlInfoPlugInBase::driveControls() const {
  return inputBit(driveThrottleControl) | inputBit(driveTurnControl);
}

uint32_t AIControlInfoPlugInBase::aimControls() const {
  return inputBit(aimVerticalControl) | inputBit(aimHorizontalControl);
}

uint32_t AIControlInfoPlugInBase::lookControls() const {
  return inputBit(lookVerticalControl) | inputBit(lookHorizontalControl);
}

uint32_t AIControlInfo3dPlugIn::driveControls() const {
  return AIControlInfoPlugInBase::driveControls() | inputBit(driveRollControl) | inputBit(drivePitchControl);
}

uint32_t AIControlInfo3dPlugIn::aimControls() const {
  return AIControlInfoPlugInBase::aimControls() | inputBit(aimThrottleControl) | inputBit(aimRollControl);
}

// --- AI templates ---

AITemplate::~AITemplate() {
  for (AITemplatePlugIn*& plugIn : m_plugIns) {
    if (plugIn) plugIn->release();
    plugIn = nullptr;
  }
}

void AITemplate::letGo() {
  if (m_holders > 0) --m_holders;
  if (m_holders == 0 && m_givenUp) delete this;
}

void AITemplate::giveUp() {
  m_givenUp = true;
  if (m_holders == 0) delete this;
}

void AITemplate::addPlugIn(AITemplatePlugIn* plugIn) {
  if (!plugIn) return;
  int kind = plugIn->getKindIndex();
  if (kind < 0 || kind >= AITemplatePlugIn::c_kindCount) return;
  // Reference first: the plug-in may already sit in this slot.
  plugIn->addRef();
  if (AITemplatePlugIn* old = m_plugIns[size_t(kind)]) old->release();
  m_plugIns[size_t(kind)] = plugIn;
  m_kindMask |= 1u << kind;
}

AITemplatePlugIn* AITemplate::getPlugIn(int kindIndex) const {
  if (kindIndex < 0 || kindIndex >= AITemplatePlugIn::c_kindCount) return nullptr;
  return m_plugIns[size_t(kindIndex)];
}

void AITemplate::addType(int32_t type) {
  if (type >= 0 && type < 32) m_types |= 1u << type;
}

AIObjectAdapter* AITemplate::createAIObject(int32_t /*value*/, tes2::world::IObject* object) {
  AIObjectAdapter* adapter = nullptr;
  if (secondary)
    adapter = commonKnowledge ? static_cast<AIObjectAdapter*>(new (std::nothrow) SecondaryCommonKnowledgeAdapter(this, object))
                              : new (std::nothrow) SecondarySideKnowledgeAdapter(this, object);
  else
    adapter = commonKnowledge ? static_cast<AIObjectAdapter*>(new (std::nothrow) PrimaryCommonKnowledgeAdapter(this, object))
                              : new (std::nothrow) PrimarySideKnowledgeAdapter(this, object);
  if (!checkAllocation(adapter)) return nullptr;
  for (AITemplatePlugIn* plugIn : m_plugIns)
    if (plugIn) adapter->setPart(plugIn->createPart(*adapter, *this));
  return adapter;
}

// --- Weapon templates ---

AIWeaponTemplate::AIWeaponTemplate(int32_t count) : m_values(size_t(std::max(count, 0)), 0.0f) {}

void AIWeaponTemplate::letGo() {
  if (m_holders > 0) --m_holders;
  if (m_holders == 0 && m_givenUp) delete this;
}

void AIWeaponTemplate::giveUp() {
  m_givenUp = true;
  if (m_holders == 0) delete this;
}

AIWeaponData* AIWeaponTemplate::createAIObject(bool live, tes2::world::IObject* object) {
  tes2::world::IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
  const tes2::ClassId classId = objectTemplate ? objectTemplate->getClassId() : 0;
  if (classId == CLSID_FireArmsTemplate || classId == CLSID_HandFireArmsTemplate) {
    AIWeaponData* data = live ? static_cast<AIWeaponData*>(new (std::nothrow) AIWeaponObject(object, *this))
                              : new (std::nothrow) AIWeaponSnapshot(object, *this);
    return checkAllocation(data);
  }
  if (classId == CLSID_FireArmsBundleTemplate) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "FireArmsBundle no longer supported.";
  return nullptr;
}

bool AIWeaponTemplate::takeWeaponValues(float dragValue, float gravity, float velocity, int32_t projectile,
                                        int32_t ammo, int32_t ammoUnit) {
  if (m_filled) return false;
  drag = dragValue;
  gravityFactor = gravity;
  projectileValue = projectile;
  ammunition = ammo;
  ammunitionUnit = ammoUnit;
  // A velocity the script set stays.
  if (exitVelocity == 0.0f) exitVelocity = velocity;
  m_filled = true;
  return true;
}

void AIWeaponTemplate::setDeviationCorrectionTime(float time) {
  m_deviationCorrectionTime = time;
  m_deviationCorrectionRate = time == 0.0f ? 0.0f : 1.0f / time;
}

int32_t AIWeaponTemplate::getStrength(int32_t type) const {
  return validStrengthType(type) ? m_strength[size_t(type)] : 0;
}

void AIWeaponTemplate::setStrength(int32_t type, int32_t value) {
  if (validStrengthType(type)) m_strength[size_t(type)] = value;
}

// --- Kit templates ---

int32_t AIKitTemplate::getBattleStrength(int32_t type) const {
  return validStrengthType(type) ? m_battleStrength[size_t(type)] : 0;
}

void AIKitTemplate::setBattleStrength(int32_t type, int32_t value) {
  if (validStrengthType(type)) m_battleStrength[size_t(type)] = value;
}

int32_t AIKitTemplate::getStrategicStrength(int32_t index) const {
  return index >= 0 && index < 2 ? m_strategicStrength[size_t(index)] : 0;
}

void AIKitTemplate::setStrategicStrength(int32_t index, int32_t value) {
  if (index >= 0 && index < 2) m_strategicStrength[size_t(index)] = value;
}

void AIKitTemplate::takeStrengthsFrom(AIObjectAdapter& aiObject) {
  AIObjectPart* part = aiObject.getPart(AITemplate::c_unit);
  if (!part) return;
  if (AITemplate* aiTemplate = aiObject.getAITemplate())
    if (auto* unit = dynamic_cast<AIUnitPlugIn*>(aiTemplate->getPlugIn(AITemplate::c_unit)))
      m_battleStrength = unit->battleStrength;
  m_taken = true;
}

}  // namespace orka::ks::ai
