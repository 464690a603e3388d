#include "ai/bot/world/InformationParts.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "engine/geom/IGeometryTemplate.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/world/ObjectKindParts.h"

namespace orka::ks::ai {

using tes2::Vec3;

void InformationPartBase::updateNow() { update(aiNow()); }

AIObjectPart* InformationPartBase::objectPart(int index) const {
  AIObjectAdapter* aiObject = m_information ? m_information->getAIObject() : nullptr;
  return aiObject ? aiObject->getPart(index) : nullptr;
}

// --- Physical ---

PhysicalObjectPart* PhysicalInformationPart::physicalPart() const {
  return physicalObjectPartOf(objectPart(AITemplate::c_physical));
}

float PhysicalInformationPart::getFullHitPoints() const {
  PhysicalObjectPart* part = physicalPart();
  if (!part) return AIPhysicalPlugIn::c_unarmoredHitPoints;
  AIPhysicalPlugIn& plugIn = part->getPlugIn();
  plugIn.prepare(part->getAIObject().getWorldObject());
  return plugIn.fullHitPoints > 0.0f ? plugIn.fullHitPoints : AIPhysicalPlugIn::c_unarmoredHitPoints;
}

float PhysicalInformationPart::liveRatio() const {
  PhysicalObjectPart* part = physicalPart();
  return part ? part->hitPointsLeft() / getFullHitPoints() : 0.0f;
}

float PhysicalInformationPart::getBoundingRadius() const {
  PhysicalObjectPart* part = physicalPart();
  return part ? part->boundingRadius() : 0.0f;
}

float PhysicalInformationPart::getMass() const { return physicalPart() ? physicalPart()->getPlugIn().mass : 0.0f; }
float PhysicalInformationPart::getVolume() const { return physicalPart() ? physicalPart()->getPlugIn().volume : 0.0f; }
float PhysicalInformationPart::getExtent() const { return physicalPart() ? physicalPart()->getPlugIn().extent : 0.0f; }
float PhysicalInformationPart::getUnsetValue() const {
  return physicalPart() ? physicalPart()->getPlugIn().unsetValue : 0.0f;
}
int32_t PhysicalInformationPart::getStrengthType() const {
  return physicalPart() ? physicalPart()->getPlugIn().strengthType : 0;
}

int32_t strengthTypeOf(const AIObjectInformation& information) {
  const auto* physical = physicalPartOf(information.getPart(0));
  return physical ? physical->getStrengthType() : 0;
}

tes2::BoundingBox PhysicalInformationPart::getGeometryBox() const {
  const PhysicalObjectPart* part = physicalPart();
  return part ? part->geometryBox() : tes2::BoundingBox();
}

OrientedBox PhysicalInformationPart::getOrientedBox() const {
  const PhysicalObjectPart* part = physicalPart();
  return part ? part->orientedBox() : OrientedBox();
}

Vec3& PhysicalInformationPart::getBoundingBoxCentre(Vec3& out) const {
  if (const PhysicalObjectPart* part = physicalPart()) out = part->boundingBoxCentre();
  return out;
}

float PhysicalInformationPart::getSamplePoints(std::vector<Vec3>& out) const {
  const PhysicalObjectPart* part = physicalPart();
  return part ? part->samplePoints(out) : 0.0f;
}

bool PhysicalInformationPart::getBlocked(Vec3& out) const {
  const PhysicalObjectPart* part = physicalPart();
  return part && part->queryBlocked(out);
}

tes2::world::IObject* PhysicalInformationPart::getWorldObjectValue() const {
  const PhysicalObjectPart* part = physicalPart();
  return part ? part->worldObjectValue() : nullptr;
}

void PhysicalInformationPart::update(float /*time*/) {
  m_condition = 0.5f + 0.5f * curveLookupLinear(liveRatio());
}

void PhysicalSnapshotPart::update(float time) {
  PhysicalInformationPart::update(time);
  m_ratio = liveRatio();
  const PhysicalObjectPart* physical = physicalPart();
  m_blocked = physical && physical->queryBlocked(m_contact);
}

InformationPart* PhysicalObjectPart::createInformationPart(AIObjectHandle handle, bool ownSide) {
  AIObjectInformation* information = resolveAIObject(handle);
  if (ownSide) return checkAllocation(new (std::nothrow) PhysicalLivePart(information));
  return checkAllocation(new (std::nothrow) PhysicalSnapshotPart(information));
}

// --- Mobile ---

MobileObjectPart* MobileInformationPart::mobilePart() const {
  return mobileObjectPartOf(objectPart(AITemplate::c_mobile));
}

float MobileInformationPart::getSoundSphereRadius() const {
  MobileObjectPart* part = mobilePart();
  return part ? part->getSoundSphereRadius() : 0.0f;
}

Vec3 MobileLivePart::getVelocity() const { return mobilePart() ? mobilePart()->getVelocity() : Vec3(); }

Vec3 MobileLivePart::getAngularVelocity() const {
  return mobilePart() ? mobilePart()->getAngularVelocity() : Vec3();
}

bool MobileLivePart::getLastValidPosition(Vec3& out) const {
  MobileObjectPart* part = mobilePart();
  return part && part->getLastValidPosition(out);
}

Vec3 MobileLivePart::predictPosition(float time) const {
  const Vec3 position = m_information ? m_information->getPosition() : Vec3();
  return position + getVelocity() * (time - aiNow());
}

Vec3 MobileLivePart::getCurrentPosition() const { return m_information ? m_information->getPosition() : Vec3(); }

void MobileSnapshotPart::update(float time) {
  MobileObjectPart* part = mobilePart();
  if (!part) return;
  m_velocity = part->getVelocity();
  m_angularVelocity = part->getAngularVelocity();
  m_time = time;
  m_hasLastValidPosition = part->getLastValidPosition(m_lastValidPosition);
}

Vec3 MobileSnapshotPart::predictPosition(float time) const {
  if (!m_information) return Vec3();
  return m_information->getPosition() + m_velocity * (m_information->getCertainty(time) * (time - m_time));
}

Vec3 MobileSnapshotPart::getCurrentPosition() const { return predictPosition(aiNow()); }

// --- Armament ---

ArmamentObjectPart* ArmamentInformationPart::armamentPart() const {
  return armamentObjectPartOf(objectPart(AITemplate::c_armament));
}

void ArmamentInformationPart::selectWeapon(int32_t index, int32_t side) {
  ArmamentObjectPart* part = armamentPart();
  if (part && part->getAIObject().getSide() == side) part->selectSlot(index);
}

int32_t ArmamentInformationPart::weaponSlotOfInput(int32_t input, int32_t value) {
  return ArmamentObjectPart::weaponSlotOfInput(input, value);
}

bool ArmamentInformationPart::hasArmamentFlag() const {
  ArmamentObjectPart* part = armamentPart();
  return part && part->getPlugIn().isAntiAircraft;
}

void ArmamentInformationPart::setWeaponValueIfSide(float value, int32_t side) {
  if (ArmamentObjectPart* part = armamentPart()) part->addAmmunitionIfSide(value, side);
}

AIWeaponData* ArmamentInformationPart::getBestWeapon() const {
  ArmamentObjectPart* part = armamentPart();
  return part ? part->getBestWeapon() : nullptr;
}

int32_t ArmamentLivePart::getCurrentWeaponIndex() {
  ArmamentObjectPart* part = armamentPart();
  return part ? part->getCurrentWeaponIndex() : -1;
}

AIWeaponData* ArmamentLivePart::getWeapon(int32_t index) {
  ArmamentObjectPart* part = armamentPart();
  return part ? part->getWeapon(index) : nullptr;
}

std::vector<AIWeaponData*> ArmamentLivePart::getWeapons() {
  ArmamentObjectPart* part = armamentPart();
  if (!part) return {};
  return std::vector<AIWeaponData*>(part->getSlots().begin(), part->getSlots().end());
}

ArmamentSnapshotPart::ArmamentSnapshotPart(AIObjectInformation* information) : ArmamentInformationPart(information) {
  rebuild();
}

ArmamentSnapshotPart::~ArmamentSnapshotPart() { releaseWeapons(); }

void ArmamentSnapshotPart::releaseWeapons() {
  for (AIWeaponData*& weapon : m_weapons)
    if (weapon) {
      weapon->release();
      weapon = nullptr;
    }
}

void ArmamentSnapshotPart::rebuild() {
  releaseWeapons();
  ArmamentObjectPart* part = armamentPart();
  m_weapons.assign(part ? size_t(ArmamentObjectPart::c_slotCount) : 0, nullptr);
  if (part) {
    for (size_t slot = 0; slot < m_weapons.size(); ++slot)
      if (AIWeaponData* live = part->getSlots()[slot]) {
        m_weapons[slot] = live->getTemplate().createAIObject(false, live->getWeapon());
        if (m_weapons[slot]) m_weapons[slot]->refresh();
      }
    m_currentWeapon = part->getCurrentWeaponIndex();
  }
  m_dirty = false;
}

void ArmamentSnapshotPart::update(float /*time*/) {
  if (m_dirty) rebuild();
  for (AIWeaponData* weapon : m_weapons)
    if (weapon) weapon->refresh();
}

int32_t ArmamentSnapshotPart::getCurrentWeaponIndex() {
  if (m_dirty) rebuild();
  return m_currentWeapon;
}

AIWeaponData* ArmamentSnapshotPart::getWeapon(int32_t index) {
  if (m_dirty) rebuild();
  return index >= 0 && size_t(index) < m_weapons.size() ? m_weapons[size_t(index)] : nullptr;
}

std::vector<AIWeaponData*> ArmamentSnapshotPart::getWeapons() {
  if (m_dirty) rebuild();
  return m_weapons;
}

// --- Unit ---

UnitInformationPart::UnitInformationPart(AIObjectInformation* information) : InformationPartBase(information) {
  const float now = aiNow();
  computeAmmunitionRatio(now);
  update(now);
}

float UnitInformationPart::computeAmmunitionRatio(float time) {
  auto* armament = m_information ? armamentPartOf(m_information->getPart(AITemplate::c_armament))
                                 : nullptr;
  if (!armament) return 1.0f;
  if (!(time > m_ammunitionRatioTime)) return m_ammunitionRatio;
  float sum = 0.0f;
  for (AIWeaponData* weapon : armament->getWeapons()) {
    if (!weapon) continue;
    const int32_t count = weapon->getAmmunition();
    if (count < 0) return 1.0f;
    sum += float(count);
  }
  m_ammunitionRatioTime = time;
  auto* unit = unitObjectPartOf(objectPart(AITemplate::c_unit));
  const int32_t total = unit && unit->getPlugIn() ? unit->getPlugIn()->totalAmmunition : 0;
  m_ammunitionRatio = total > 0 ? sum / float(total) : 1.0f;
  return m_ammunitionRatio;
}

void UnitInformationPart::update(float time) {
  const float ammunition = computeAmmunitionRatio(time);
  float condition = 1.0f;
  if (m_information)
    if (InformationPart* physical = m_information->getPart(0))
      condition = physical->getRatio();
  setConditionFactor(0.25f + 0.5f * curveLookupLinear(ammunition) + 0.25f * curveLookupLinear(condition));
  auto* unit = unitObjectPartOf(objectPart(AITemplate::c_unit));
  if (!unit) return;
  for (size_t i = 0; i < m_battleStrengths.size(); ++i)
    m_battleStrengths[i] = float(unit->battleStrengths[i]) * m_conditionFactor;
  for (size_t i = 0; i < m_strategicStrengths.size(); ++i)
    m_strategicStrengths[i] = float(unit->strategicStrengths[i]) * m_conditionFactor;
}

AIObjectHandle UnitInformationPart::getLinkedInformationHandle(int32_t sideIndex) const {
  auto* unit = unitObjectPartOf(objectPart(AITemplate::c_unit));
  AIObjectAdapter* linked = unit ? unit->getLinkedAIObject() : nullptr;
  return linked ? linked->getInformationHandle(sideIndex) : AIObjectHandle(-1);
}

AIObjectHandle UnitInformationPart::getVehicleInformationHandle(int32_t sideIndex) const {
  auto* unit = unitObjectPartOf(objectPart(AITemplate::c_unit));
  AIObjectAdapter* vehicle = unit ? unit->getVehicleAIObject() : nullptr;
  return vehicle ? vehicle->getInformationHandle(sideIndex) : AIObjectHandle(-1);
}

// --- Cover ---

// Both ways answer the outline on the world's map plane. Passing the
// information's transform on to fromBox would answer the box's outline in the
// object's own frame, beside the cover outline in the world: one query, two
// frames.
CoverInformationPart::CoverInformationPart(AIObjectInformation* information) : InformationPartBase(information) {
  AIObjectAdapter* aiObject = m_information ? m_information->getAIObject() : nullptr;
  if (!aiObject) return;
  AITemplate* aiTemplate = aiObject->getAITemplate();
  if ((aiObject->getPlugInMask() & (1u << AITemplate::c_cover)) && aiTemplate) {
    if (auto* cover = dynamic_cast<AICoverPlugIn*>(aiTemplate->getPlugIn(AITemplate::c_cover))) {
      outlineFromCover(*cover, *aiObject);
      return;
    }
  }
  outlineFromBox();
}

void CoverInformationPart::outlineFromCover(const AICoverPlugIn& cover, const AIObjectAdapter& aiObject) {
  m_outline = cover.outline.transformed(aiObject.getTransform());
}

void CoverInformationPart::outlineFromBox() {
  auto* physical = physicalObjectPartOf(objectPart(AITemplate::c_physical));
  if (!physical) return;
  const tes2::BoundingBox box = physical->geometryBox();
  const tes2::Mat4 transform = m_information->getTransform();
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = transform.transformPoint(
        Vec3((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z));
  m_outline.clear();
  m_outline.fromBox(corners, tes2::Mat4::identity());
}

// Only an object with a Cover part follows its object; one without keeps the
// outline it was made with.
void CoverInformationPart::update(float /*time*/) {
  auto* cover = dynamic_cast<CoverObjectPart*>(objectPart(AITemplate::c_cover));
  if (cover) outlineFromCover(cover->getPlugIn(), cover->getAIObject());
}

}  // namespace orka::ks::ai
