#include "ai/bot/world/ObjectKindParts.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/IAIPassability.h"
#include "engine/core/Debug.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/ICollision.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/IPortalManager.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EngineTypes.h"
#include "engine/world/RootParent.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks::ai {

namespace world = tes2::world;
using tes2::Vec3;

namespace {

constexpr float c_pi = std::numbers::pi_v<float>;

bool unlimited(float minimum, float maximum) { return minimum == -c_pi && maximum == c_pi; }

// The nearest player control object at or above the object.
world::IPlayerControlObject* nearestControlObject(world::IObject* object) {
  for (; object; object = object->getParent())
    if (world::IPlayerControlObject* control = controlObjectOf(object)) return control;
  return nullptr;
}

}  // namespace

// --- Unit ---

InformationPart* UnitObjectPart::createInformationPart(AIObjectHandle handle, bool /*ownSide*/) {
  return checkAllocation(new (std::nothrow) UnitInformationPart(resolveAIObject(handle)));
}

void UnitObjectPart::update() {
  if (m_plugIn && !m_plugIn->strengthComputed) m_plugIn->computeStrength(getAIObject().getWorldObject());
  // The game's soldiers name no kit object, so every unit takes the plug-in's strategic strengths.
  if (m_plugIn) strategicStrengths = m_plugIn->strategicStrength;
}

// The link flag: someone drives the unit. A soldier links no object of its
// own, so an occupant object would leave every soldier unmanned.
bool UnitObjectPart::getControlLinkFlag() const {
  world::IPlayerControlObject* control = nearestControlObject(getAIObject().getWorldObject());
  return control && control->isOccupied();
}

AIObjectAdapter* UnitObjectPart::getLinkedAIObject() const {
  world::IPlayerControlObject* control = nearestControlObject(getAIObject().getWorldObject());
  world::IObject* linked = control ? control->getOccupant() : nullptr;
  return linked ? aiObjectOf(linked) : nullptr;
}

AIObjectAdapter* UnitObjectPart::getVehicleAIObject() const {
  world::IObject* object = getAIObject().getWorldObject();
  if (!object || world::templateClassOf(object) != CLSID_KsSoldierTemplate) return nullptr;
  for (world::IObject* above = object->getParent(); above; above = above->getParent())
    if (controlObjectOf(above)) return aiObjectOf(above);
  return nullptr;
}

// --- Control info ---

InformationPart* ControlInfoObjectPart::createInformationPart(AIObjectHandle handle, bool ownSide) {
  if (!ownSide) return nullptr;
  return checkAllocation(new (std::nothrow) ControlInfoInformationPart(resolveAIObject(handle)));
}

void ControlInfoObjectPart::update() { m_plugIn.prepareCamera(getAIObject()); }

tes2::Mat4 ControlInfoObjectPart::getVehicleTransform() const {
  world::IObject* object = getAIObject().getWorldObject();
  world::IPlayerControlObject* control = controlObjectOf(object);
  // The root of a vehicle position is the vehicle.
  world::IObject* vehicle = control && object->getParent() ? world::getRootParent(object) : nullptr;
  return vehicle ? vehicle->getTransform() : getAIObject().getTransform();
}

Vec3 ControlInfoObjectPart::getCameraAngles() const {
  const tes2::Mat4 vehicle = getVehicleTransform();
  const Vec3 look = getCameraTransform().row(2);
  const float side = dot(look, vehicle.row(0)), up = dot(look, vehicle.row(1)), ahead = dot(look, vehicle.row(2));
  return {std::atan2(side, ahead), -std::atan2(up, std::sqrt(side * side + ahead * ahead)), 0.0f};
}

tes2::Mat4 ControlInfoObjectPart::getCameraTransform() const {
  tes2::Mat4 camera;
  camera.multiply(m_plugIn.cameraTransform, getAIObject().getTransform());
  return camera;
}

Vec3 ControlInfoObjectPart::getCameraPosition() const {
  return m_plugIn.cameraTransform.transformPoint(getAIObject().getTransform().row(3));
}

bool ControlInfoObjectPart::pitchPasses(const tes2::Mat4& camera, const Vec3& direction) const {
  const float minimum = m_plugIn.cameraRelativeMinRotation.y, maximum = m_plugIn.cameraRelativeMaxRotation.y;
  if (unlimited(minimum, maximum)) return true;
  const float pitch = -std::asin(std::clamp(dot(direction, camera.row(1)), -1.0f, 1.0f));
  return !(pitch < minimum || pitch > maximum);
}

bool ControlInfoObjectPart::yawPasses(const tes2::Mat4& camera, const Vec3& direction) const {
  const float minimum = m_plugIn.cameraRelativeMinRotation.x, maximum = m_plugIn.cameraRelativeMaxRotation.x;
  if (unlimited(minimum, maximum)) return true;
  float yaw = std::asin(std::clamp(dot(direction, camera.row(0)), -1.0f, 1.0f));
  if (dot(direction, camera.row(2)) < 0.0f) {
    // Straight behind is half a turn, not straight ahead.
    const float sign = yaw < 0.0f ? -1.0f : 1.0f;
    yaw = sign * c_pi - yaw;
  }
  return !(yaw < minimum || yaw > maximum);
}

bool ControlInfoObjectPart::isDirectionWithinRotationLimits(const Vec3& direction) const {
  const tes2::Mat4 camera = getCameraTransform();
  return pitchPasses(camera, direction) && yawPasses(camera, direction);
}

bool ControlInfoObjectPart::isDirectionWithinPitchLimits(const Vec3& direction) const {
  return pitchPasses(getCameraTransform(), direction);
}

bool ControlInfoObjectPart::isDirectionWithinYawLimits(const Vec3& direction) const {
  return yawPasses(getCameraTransform(), direction);
}

bool ControlInfoObjectPart::isCameraWithinRotationLimits() const {
  const tes2::Mat4 camera = getCameraTransform();
  Vec3 look = camera.row(2);
  const float length = std::sqrt(look.lengthSquared());
  look = length < 1.0f / 8388608.0f ? Vec3() : look * (1.0f / length);
  return pitchPasses(camera, look) && yawPasses(camera, look);
}

// --- Mobile ---

class MobileObjectPart::PortalListener final : public world::IPortalListener {
 public:
  explicit PortalListener(MobileObjectPart& part) : m_part(part) {}
  void onPortalEvent(const world::PortalEvent& event) override {
    if (event.getKind() == world::PEKEntered)
      m_part.m_portalCell = event.getPortalId();
    else if (event.getKind() == world::PEKLeft)
      m_part.m_portalCell = -1;
    else
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unwanted event sent to callback";
  }

 private:
  MobileObjectPart& m_part;
};

MobileObjectPart::MobileObjectPart(AIObjectAdapter& aiObject, AIMobilePlugIn& plugIn)
    : AIObjectPart(aiObject), m_plugIn(plugIn), m_listener(checkAllocation(new (std::nothrow) PortalListener(*this))) {}

MobileObjectPart::~MobileObjectPart() { unregisterListener(); }

void MobileObjectPart::unregisterListener() {
  if (!m_registeredWith) return;
  if (world::g_portalManager)
    for (int32_t kind : {world::PEKEntered, world::PEKLeft})
      world::g_portalManager->removePasserListener(kind, m_registeredWith, m_listener.get());
  m_registeredWith = nullptr;
}

InformationPart* MobileObjectPart::createInformationPart(AIObjectHandle handle, bool ownSide) {
  AIObjectInformation* information = resolveAIObject(handle);
  if (ownSide) return checkAllocation(new (std::nothrow) MobileLivePart(information));
  return checkAllocation(new (std::nothrow) MobileSnapshotPart(information));
}

void MobileObjectPart::update() {
  // One registration for the part's life; a part without listener registers nothing.
  world::IObject* object = getAIObject().getWorldObject();
  if (!m_registeredWith && m_listener && object && world::g_portalManager &&
      object->getComponent(world::CIPortalPasser, world::CIPortalPasser)) {
    bool added = false;
    for (int32_t kind : {world::PEKEntered, world::PEKLeft})
      added = world::g_portalManager->addPasserListener(kind, object, m_listener.get()) || added;
    if (added) m_registeredWith = object;
  }
  const int32_t vehicle = m_plugIn.vehicleNumber;
  IAIPassability* pathfinding = getAIPassability();
  if (pathfinding && vehicle >= 0 && pathfinding->isVehicleUsed(vehicle)) {
    m_lastValidPosition = getAIObject().getPosition();
    m_hasLastValidPosition = pathfinding->isPassable(vehicle, {m_lastValidPosition.x, m_lastValidPosition.z});
  }
  // Breadth first; effect bundles and soldiers are not looked into.
  std::vector<world::IObject*> queue;
  if (object) queue.push_back(object);
  for (size_t i = 0; i < queue.size(); ++i) {
    world::IObject* node = queue[i];
    const tes2::ClassId templateClass = world::templateClassOf(node);
    if (templateClass == world::CLSID_EngineTemplate) {
      m_engine = node;
      break;
    }
    if (templateClass == tes2::effects::CLSID_EffectBundleTemplate || templateClass == CLSID_KsSoldierTemplate) continue;
    for (world::IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) queue.push_back(child);
  }
}

void MobileObjectPart::positionChanged() {
  const int32_t vehicle = m_plugIn.vehicleNumber;
  IAIPassability* pathfinding = getAIPassability();
  const Vec3 position = getAIObject().getPosition();
  if (pathfinding && vehicle >= 0 && pathfinding->isVehicleUsed(vehicle) && pathfinding->isPassable(vehicle, {position.x, position.z}))
    setLastValidPosition(position);
}

float MobileObjectPart::getEngineHeat() const {
  auto* engine = dynamic_cast<world::EngineImpl*>(m_engine);
  return engine ? engine->getHeat() : 0.0f;
}

Vec3 MobileObjectPart::getVelocity() const {
  world::IPhysicsNode* node = physicsNodeOf(getAIObject().getWorldObject());
  return node ? node->getVelocity() : Vec3();
}

Vec3 MobileObjectPart::getAngularVelocity() const {
  world::IPhysicsNode* node = physicsNodeOf(getAIObject().getWorldObject());
  return node ? node->getAngularVelocity() : Vec3();
}

bool MobileObjectPart::getLastValidPosition(Vec3& out) const {
  out = m_lastValidPosition;
  return m_hasLastValidPosition;
}

void MobileObjectPart::setLastValidPosition(const Vec3& position) {
  m_lastValidPosition = position;
  m_hasLastValidPosition = true;
}

float MobileObjectPart::getSoundSphereRadius() const {
  return getSoundSphereRadiusAt(std::sqrt(getVelocity().lengthSquared()));
}

float MobileObjectPart::getSoundSphereRadiusAt(float speed) const {
  const float first = m_plugIn.soundSphereRadius[0], second = m_plugIn.soundSphereRadius[1];
  if (speed >= m_plugIn.maxSpeed) return second;
  const float share = speed / m_plugIn.maxSpeed;
  return first * (1.0f - share) + second * share;
}

float MobileObjectPart::getFullSpeedSoundSphereRadius() const { return m_plugIn.soundSphereRadius[1]; }

// --- Armament ---

int32_t ArmamentObjectPart::weaponSlotOfInput(int32_t activateInput, int32_t fireInput) {
  if (activateInput >= 14 && activateInput <= 21) return activateInput - 14;
  if (activateInput == c_noPlayerInput) return fireInput == 8 ? 0 : 1;
  return -1;
}

InformationPart* ArmamentObjectPart::createInformationPart(AIObjectHandle handle, bool ownSide) {
  m_handles.insert(handle);
  AIObjectInformation* information = resolveAIObject(handle);
  if (ownSide) return checkAllocation(new (std::nothrow) ArmamentLivePart(information));
  return checkAllocation(new (std::nothrow) ArmamentSnapshotPart(information));
}

bool ArmamentObjectPart::placeWeapon(AIWeaponData* weapon) {
  if (!weapon) return false;
  const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
  const int32_t slot = weaponSlotOfInput(weaponTemplate.weaponActivate, weaponTemplate.weaponFire);
  if (slot < 0) return false;
  m_slots[size_t(slot)] = weapon;
  return true;
}

AIWeaponData* ArmamentObjectPart::getWeapon(int32_t slot) const {
  return slot >= 0 && slot < c_slotCount ? m_slots[size_t(slot)] : nullptr;
}

void ArmamentObjectPart::selectSlot(int32_t slot) { m_selectedSlot = slot >= 0 && slot < c_slotCount ? slot : 0; }

void ArmamentObjectPart::update() {
  world::IObject* object = getAIObject().getWorldObject();
  if (object) {
    clearSlots();
    if (world::IPlayerControlObject* control = controlObjectOf(object))
      for (world::IObject* weapon : control->getWeapons()) {
        AIWeaponData* data = weaponDataOf(weapon);
        if (!data) continue;
        data->refresh();
        placeWeapon(data);
      }
  }
  if (!m_plugIn.weaponsPrepared) m_plugIn.prepareWeapons(object);
  updateUnitStrengths();
}

void ArmamentObjectPart::updateUnitStrengths() {
  if (!(getAIObject().getPlugInMask() & (1u << AITemplate::c_unit))) return;
  auto* unit = unitObjectPartOf(getAIObject().getPart(AITemplate::c_unit));
  if (!unit) return;
  unit->battleStrengths.fill(0);
  for (AIWeaponData* weapon : m_slots) {
    if (!weapon || weapon->getAmmunition() == 0 || weapon->getTemplate().healing) continue;
    for (size_t type = 0; type < unit->battleStrengths.size(); ++type)
      unit->battleStrengths[type] =
          std::max(unit->battleStrengths[type], weapon->getTemplate().getStrength(int32_t(type)));
  }
}

void ArmamentObjectPart::refresh() {
  update();
  for (auto it = m_handles.begin(); it != m_handles.end();) {
    AIObjectInformation* information = resolveAIObject(*it);
    if (!information) {
      it = m_handles.erase(it);
      continue;
    }
    if (auto* armament = armamentPartOf(information->getPart(AITemplate::c_armament)))
      armament->markDirty();
    ++it;
  }
}

int32_t ArmamentObjectPart::getCurrentWeaponIndex() const {
  world::IObject* object = getAIObject().getWorldObject();
  const tes2::ClassId templateClass = object ? world::templateClassOf(object) : 0;
  if (templateClass == world::CLSID_PlayerControlObjectTemplate) {
    if (getWeapon(m_selectedSlot)) return m_selectedSlot;
    for (int32_t slot = 0; slot < c_slotCount; ++slot)
      if (m_slots[size_t(slot)]) return slot;
    return -1;
  }
  if (templateClass == CLSID_KsSoldierTemplate) {
    // Items are numbered from 1 (the selection key n takes item n); the slots from 0.
    auto* soldier = dynamic_cast<KsSoldierImpl*>(object);
    return soldier && soldier->activeItem > 0 ? soldier->activeItem - 1 : -1;
  }
  return 0;
}

AIWeaponData* ArmamentObjectPart::getLastUsedWeapon() const {
  AIWeaponData* last = nullptr;
  for (AIWeaponData* weapon : m_slots)
    if (weapon && weapon->getLastUseTime() > -1.0f && (!last || weapon->getLastUseTime() > last->getLastUseTime()))
      last = weapon;
  return last;
}

AIWeaponData* ArmamentObjectPart::getBestWeapon() const {
  AIWeaponData* best = nullptr;
  int64_t bestRating = -1;
  for (AIWeaponData* weapon : m_slots) {
    if (!weapon || weapon->getTemplate().healing || weapon->getAmmunition() <= 0) continue;
    int64_t rating = 0;
    for (int32_t strength : weapon->getTemplate().getStrengths()) rating += strength;
    if (rating > bestRating) {
      bestRating = rating;
      best = weapon;
    }
  }
  return best;
}

void ArmamentObjectPart::addAmmunitionIfSide(float fraction, int32_t side) {
  if (getAIObject().getSide() != side) return;
  for (AIWeaponData* weapon : m_slots)
    if (weapon) weapon->addAmmunition(fraction);
}

// --- Cover ---

InformationPart* CoverObjectPart::createInformationPart(AIObjectHandle handle, bool /*ownSide*/) {
  return checkAllocation(new (std::nothrow) CoverInformationPart(resolveAIObject(handle)));
}

void CoverObjectPart::update() { m_plugIn.prepare(getAIObject()); }

// An information's outline is made with the information, which for an object
// that a level script places is before the script moves it there; nothing
// else updates its own side's or the shared information of an object that no
// bot senses, so without this every wall's outline would lie at the origin.
void CoverObjectPart::positionChanged() {
  AIObjectAdapter& aiObject = getAIObject();
  for (int32_t sideIndex = 0; sideIndex < AIObjectAdapter::c_sideIndexCount; ++sideIndex) {
    auto* information = dynamic_cast<FullInformation*>(resolveAIObject(aiObject.getStoredHandle(sideIndex)));
    if (!information || information->getAIObject() != &aiObject) continue;
    if (auto* cover = dynamic_cast<CoverInformationPart*>(information->getPart(1))) cover->updateNow();
  }
}

namespace {

const AICoverPlugIn::Face* faceOf(const AICoverPlugIn& plugIn, int32_t face) {
  return face >= 0 && size_t(face) < plugIn.faces.size() ? &plugIn.faces[size_t(face)] : nullptr;
}

}  // namespace

int32_t CoverObjectPart::getFaceCount() const {
  world::IObject* object = getAIObject().getWorldObject();
  tes2::geom::ICollisionMesh* mesh = object ? world::findCollisionMesh(object) : nullptr;
  return mesh ? mesh->getFaceCount() : 0;
}

int32_t CoverObjectPart::getFaceVertexCount(int32_t face) const { return face >= 0 && face < getFaceCount() ? 3 : 0; }

Vec3 CoverObjectPart::getFaceVertex(int32_t face, int32_t vertex) const {
  if (face < 0 || face >= getFaceCount() || vertex < 0 || vertex > 2) return Vec3();
  tes2::geom::ICollisionMesh* mesh = world::findCollisionMesh(getAIObject().getWorldObject());
  return mesh->getVertices()[mesh->getFaces()[face].vertex[vertex]].position;
}

Vec3 CoverObjectPart::getFaceNormal(int32_t face) const {
  const AICoverPlugIn::Face* found = faceOf(m_plugIn, face);
  return found ? found->normal : Vec3();
}

Vec3 CoverObjectPart::getFaceCentroid(int32_t face) const {
  const AICoverPlugIn::Face* found = faceOf(m_plugIn, face);
  return found ? found->centroid : Vec3();
}

float CoverObjectPart::getFacePositiveExtent(int32_t face) const {
  const AICoverPlugIn::Face* found = faceOf(m_plugIn, face);
  return found ? found->positiveExtent : 0.0f;
}

float CoverObjectPart::getFaceNegativeExtent(int32_t face) const {
  const AICoverPlugIn::Face* found = faceOf(m_plugIn, face);
  return found ? found->negativeExtent : 0.0f;
}

}  // namespace orka::ks::ai
