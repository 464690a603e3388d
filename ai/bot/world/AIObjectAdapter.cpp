#include "ai/bot/world/AIObjectAdapter.h"

#include <algorithm>
#include <new>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/world/InformationGrid.h"
#include "engine/core/Debug.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks::ai {

namespace {

// Whether a secondary takes the information part of an index from its
// primary's part: Cover and Physical describe the whole object.
constexpr std::array<bool, AIObjectAdapter::c_partCount> c_sharedPartTable{true, true, false, false, false, false};

// The nearest object at or above the node that is a player control object.
tes2::world::IObject* controlNodeUpFrom(tes2::world::IObject* node) {
  for (; node; node = node->getParent())
    if (tes2::queryAs<tes2::world::IPlayerControlObject>(node, tes2::world::IID_IPlayerControlObject)) return node;
  return nullptr;
}

// The object spawner that made the nearest player control object at or above the node.
tes2::world::IObject* spawnerOfControlAbove(tes2::world::IObject* node) {
  tes2::world::IObject* controlNode = controlNodeUpFrom(node);
  if (!controlNode || !tes2::world::g_objectManager) return nullptr;
  auto* control =
      tes2::queryAs<tes2::world::IPlayerControlObject>(controlNode, tes2::world::IID_IPlayerControlObject);
  const int32_t spawnerId = control->getSpawnerId();
  return spawnerId == -1 ? nullptr : tes2::world::g_objectManager->getObjectSpawnerById(spawnerId);
}

float adapterClockNow() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->now() : 0.0f;
}

}  // namespace

AIObjectAdapter* aiObjectOf(tes2::world::IObject* object) {
  if (!object) return nullptr;
  auto* component = static_cast<AIComponent*>(object->getComponent(tes2::world::CIAiObject, tes2::world::CIAiObject));
  return component && component->isAIObjectAdapter() ? static_cast<AIObjectAdapter*>(component) : nullptr;
}

// --- The base ---

AIObjectAdapter::AIObjectAdapter() : AIObjectAdapter(nullptr, nullptr) {}

AIObjectAdapter::AIObjectAdapter(AITemplate* aiTemplate, tes2::world::IObject* object)
    : m_template(aiTemplate),
      m_heldTemplate(aiTemplate && aiTemplate->isRegistered() ? aiTemplate : nullptr),
      m_worldObject(object) {
  m_handles.fill(c_noAIObjectHandle);
  HandleTable* table = getHandleTable();
  m_tableSerial = table ? table->getSerial() : 0;
  if (m_heldTemplate) m_heldTemplate->hold();
}

AIObjectAdapter::~AIObjectAdapter() {
  forgetStoppedController();
  destroyParts();
  // Last: the template may go with it, and its plug-ins with it.
  if (m_heldTemplate) m_heldTemplate->letGo();
}

uint32_t AIObjectAdapter::release() {
  const int32_t count = --m_refCount;
  if (count == 0) delete this;
  return uint32_t(count);
}

tes2::IBase* AIObjectAdapter::queryInterface(tes2::InterfaceId id) {
  if (id == tes2::IID_IBase || id == tes2::world::CIAiObject) return static_cast<AIComponent*>(this);
  if (id == tes2::world::IID_IComponentOwner) return static_cast<tes2::world::IComponentOwner*>(this);
  return nullptr;
}

AIObjectAdapter::AIPose AIObjectAdapter::getPose() const {
  KsSoldierImpl* soldier = soldierObjectOf(m_worldObject);
  if (!soldier) return c_poseNone;
  // The stance counts 0 standing, 1 crouching, 2 lying.
  return AIPose(std::clamp(soldier->stance(), 0, 2) + c_poseStanding);
}

tes2::Vec3 AIObjectAdapter::getPoseVector(int32_t pose) const {
  if (pose < c_poseStanding || pose > c_poseLying) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Unknown pose used";
    return {};
  }
  KsSoldierImpl* soldier = soldierObjectOf(m_worldObject);
  return soldier ? soldier->getCameraPosition(pose - c_poseStanding) : tes2::Vec3();
}

int32_t AIObjectAdapter::getControlObjectState() const {
  auto* control = m_worldObject ? tes2::queryAs<tes2::world::IPlayerControlObject>(
                                      m_worldObject, tes2::world::IID_IPlayerControlObject)
                                : nullptr;
  return control ? control->getStateValue() : 0;
}

bool AIObjectAdapter::getControlObjectFlag() const {
  tes2::world::IObject* controlNode = controlNodeUpFrom(m_worldObject);
  auto* control = controlNode ? tes2::queryAs<tes2::world::IPlayerControlObject>(
                                    controlNode, tes2::world::IID_IPlayerControlObject)
                              : nullptr;
  return control && control->getFlag();
}

void AIObjectAdapter::releaseFromSpawner() {
  tes2::world::IObject* spawner = spawnerOfControlAbove(m_worldObject);
  if (!spawner || tes2::world::templateClassOf(spawner) != CLSID_ObjectSpawnerTemplate) return;
  auto* spawned = tes2::queryAs<tes2::world::IObjectSpawner>(spawner, tes2::world::IID_IObjectSpawner);
  if (spawned && spawned->getSpawnedObjectId() == m_worldObject->getId()) spawned->releaseSpawnedObject();
}

AIObjectAdapter* AIObjectAdapter::getSpawnerAIObject() const {
  return aiObjectOf(controlNodeUpFrom(spawnerOfControlAbove(m_worldObject)));
}

tes2::Vec3 AIObjectAdapter::getPosition() const { return m_worldObject ? m_worldObject->getPosition() : tes2::Vec3(); }

tes2::Mat4 AIObjectAdapter::getTransform() const {
  return m_worldObject ? m_worldObject->getTransform() : tes2::Mat4::identity();
}

float AIObjectAdapter::getRadius() const { return m_worldObject ? m_worldObject->getRadius() : 0.0f; }

void AIObjectAdapter::setSide(int32_t side) { m_side = side; }

void AIObjectAdapter::update() {
  for (AIObjectPart* part : m_parts)
    if (part) part->update();
}

void AIObjectAdapter::fillKitTemplate(int32_t kitType) {
  AIKitTemplateRegistry* kits = AIKitTemplateRegistry::instance();
  AIKitTemplate* kit = kits ? kits->getByKitType(kitType) : nullptr;
  if (kit && !kit->isTakenFromObject()) kit->takeStrengthsFrom(*this);
}

void AIObjectAdapter::refreshParts() {
  for (AIObjectPart* part : m_parts)
    if (part) part->refresh();
}

std::string AIObjectAdapter::getTemplateName() const {
  tes2::world::IObjectTemplate* objectTemplate = m_worldObject ? m_worldObject->getTemplate() : nullptr;
  return objectTemplate ? objectTemplate->getName() : std::string();
}

std::string AIObjectAdapter::getAITemplateName() const { return m_template ? m_template->getName() : std::string(); }

bool AIObjectAdapter::hasInformationType(int32_t type) const { return m_template && m_template->hasType(type); }

uint32_t AIObjectAdapter::getPlugInMask() const { return m_template ? m_template->getKindMask() : 0; }

AIObjectHandle AIObjectAdapter::createInformationNow(int32_t sideIndex) {
  return createInformation(adapterClockNow(), sideIndex);
}

AIObjectHandle AIObjectAdapter::getInformationHandle(int32_t sideIndex) {
  if (!validSideIndex(sideIndex)) return c_noAIObjectHandle;
  syncTable();
  if (resolveAIObject(m_handles[size_t(sideIndex)])) return m_handles[size_t(sideIndex)];
  createInformationNow(sideIndex);
  return m_handles[size_t(sideIndex)];
}

AIObjectHandle AIObjectAdapter::findInformationHandle(const AIObjectInformation*) const { return c_noAIObjectHandle; }

AIObjectHandle AIObjectAdapter::getStoredHandle(int32_t sideIndex) const {
  return validSideIndex(sideIndex) ? m_handles[size_t(sideIndex)] : c_noAIObjectHandle;
}

void AIObjectAdapter::refreshInGrid(int32_t sideIndex) {
  if (!isPrimary() || !validSideIndex(sideIndex)) return;
  const AIObjectHandle handle = m_handles[size_t(sideIndex)];
  if (handle == c_noAIObjectHandle) return;
  if (InformationGrid* grid = gridFor(sideIndex, true)) grid->refresh(handle);
}

AIObjectAdapter* AIObjectAdapter::nextSecondary(int32_t& cursor) const {
  cursor = -1;
  return nullptr;
}

AIObjectAdapter* AIObjectAdapter::firstSecondary(int32_t& cursor) const {
  cursor = -1;
  return nullptr;
}

AIObjectPart* AIObjectAdapter::getPart(int index) const {
  return index >= 0 && index < c_partCount ? m_parts[size_t(index)] : nullptr;
}

void AIObjectAdapter::setPart(AIObjectPart* part) {
  if (!part) return;
  const int index = part->getIndex();
  if (index < 0 || index >= c_partCount) {
    delete part;
    return;
  }
  AIObjectPart*& slot = m_parts[size_t(index)];
  if (slot != part) delete slot;
  slot = part;
}

bool AIObjectAdapter::setPositionIfSide(const tes2::Vec3& position, int32_t side) {
  if (side != m_side || !m_worldObject) return false;
  m_worldObject->setPosition(position);
  return true;
}

bool AIObjectAdapter::setTransformIfSide(const tes2::Mat4& transform, int32_t side) {
  if (side != m_side || !m_worldObject) return false;
  m_worldObject->setTransform(transform);
  return true;
}

void AIObjectAdapter::positionChanged() {
  for (AIObjectPart* part : m_parts)
    if (part) part->positionChanged();
}

std::string AIObjectAdapter::getObjectName() const { return m_worldObject ? m_worldObject->getName() : std::string(); }

uint32_t AIObjectAdapter::getWorldObjectFlags() const { return m_worldObject ? m_worldObject->getFlags() : 0; }

bool AIObjectAdapter::getWorldTransform(tes2::Mat4& transform, float& radius) const {
  if (!m_worldObject) return false;
  transform = m_worldObject->getTransform();
  radius = m_worldObject->getRadius();
  return true;
}

bool AIObjectAdapter::syncTable() {
  HandleTable* table = getHandleTable();
  const uint64_t serial = table ? table->getSerial() : 0;
  if (serial != m_tableSerial && !m_orphaned) {
    // The AI this object belonged to was killed or reset: the informations
    // are ours alone, their grid entries went with that AI, and its templates
    // may be gone. The object keeps no knowledge from now on.
    for (int i = 0; i < c_sideIndexCount; ++i) {
      delete m_informations[size_t(i)];
      m_informations[size_t(i)] = nullptr;
      m_handles[size_t(i)] = c_noAIObjectHandle;
    }
    m_ownRegistered = false;
    m_template = nullptr;
    m_orphaned = true;
  }
  return table != nullptr && !m_orphaned;
}

InformationGrid* AIObjectAdapter::gridFor(int32_t sideIndex, bool adopt) {
  IAIWorld* world = IAIWorld::instance();
  if (!world) return nullptr;
  if (world->getSerial() != m_worldSerial) {
    if (!adopt) return nullptr;
    m_worldSerial = world->getSerial();
  }
  return world->getInformationGrid(sideIndex, m_template && m_template->isUnit());
}

void AIObjectAdapter::gridAdd(int32_t sideIndex, AIObjectHandle handle) {
  if (InformationGrid* grid = gridFor(sideIndex, true)) grid->add(handle);
}

void AIObjectAdapter::gridRemove(int32_t sideIndex, AIObjectHandle handle) {
  if (InformationGrid* grid = gridFor(sideIndex, false)) grid->remove(handle);
}

AIObjectHandle AIObjectAdapter::bind(int32_t sideIndex, AIObjectInformation* information) {
  const size_t i = size_t(sideIndex);
  HandleTable* table = getHandleTable();
  m_informations[i] = information;
  if (!table) return m_handles[i];
  if (m_handles[i] == c_noAIObjectHandle || !table->rebind(m_handles[i], information)) {
    const AIObjectHandle handle = table->add(information);
    m_handles[i] = handle != 0 ? handle : c_noAIObjectHandle;
  }
  return m_handles[i];
}

void AIObjectAdapter::dropInformation(int32_t sideIndex) {
  const size_t i = size_t(sideIndex);
  if (HandleTable* table = getHandleTable(); table && m_handles[i] != c_noAIObjectHandle) table->release(m_handles[i]);
  delete m_informations[i];
  m_informations[i] = nullptr;
  m_handles[i] = c_noAIObjectHandle;
}

void AIObjectAdapter::addInformationParts(AIObjectInformation& information, int32_t sideIndex, bool ownSide) {
  AIObjectAdapter* primary = isPrimary() ? nullptr : getPrimary();
  for (int index = 0; index < c_partCount; ++index) {
    AIObjectPart* part = m_parts[size_t(index)];
    AIObjectHandle handle = m_handles[size_t(sideIndex)];
    if (primary && c_sharedPartTable[size_t(index)]) {
      part = primary->getPart(index);
      handle = primary->getStoredHandle(sideIndex);
    }
    if (!part) continue;
    InformationPart* informationPart = part->createInformationPart(handle, ownSide);
    if (!informationPart) continue;
    if (!information.addPart(informationPart)) delete informationPart;
  }
}

void AIObjectAdapter::resetUnitExitTime() {
  if (auto* unit = unitObjectPartOf(getPart(AITemplate::c_unit)))
    unit->lastExitTime = UnitObjectPart::c_noExitTime;
}

void AIObjectAdapter::destroyParts() {
  for (AIObjectPart*& part : m_parts) {
    delete part;
    part = nullptr;
  }
}

// --- Side knowledge ---

AIObjectHandle SideKnowledgeAdapter::createInformation(float time, int32_t sideIndex) {
  if (!validSideIndex(sideIndex) || !syncTable()) return c_noAIObjectHandle;
  const size_t i = size_t(sideIndex);
  if (resolveAIObject(m_handles[i])) return m_handles[i];
  delete m_informations[i];
  m_informations[i] = nullptr;

  const bool own = sideIndex == m_side;
  AIObjectInformation* information = nullptr;
  const uint32_t types = m_template ? m_template->getTypes() : 0;
  const float basicTemp = m_template ? m_template->basicTemp : 0.0f;
  const float allowed = m_template ? m_template->allowedTimeDiff : 0.0f;
  if (own) {
    information = checkAllocation(new (std::nothrow) FullInformation(*this, types, basicTemp, allowed, time));
    if (isPrimary()) m_ownRegistered = true;
  } else {
    const float degeneration = m_template ? m_template->degeneration : 0.0f;
    information = checkAllocation(
        new (std::nothrow) DegeneratingInformation(*this, types, degeneration, basicTemp, allowed, time, sideIndex));
  }
  const AIObjectHandle handle = bind(sideIndex, information);
  if (!information) return handle;
  if (!isPrimary())
    if (AIObjectAdapter* primary = getPrimary()) primary->getInformationHandle(sideIndex);
  addInformationParts(*information, sideIndex, own);
  if (isPrimary()) gridAdd(sideIndex, handle);
  information->update(time);
  return handle;
}

AIObjectHandle SideKnowledgeAdapter::getInformationHandle(int32_t sideIndex) {
  return AIObjectAdapter::getInformationHandle(sideIndex);
}

void SideKnowledgeAdapter::releaseInformation(int32_t sideIndex) {
  if (!validSideIndex(sideIndex)) return;
  syncTable();
  const AIObjectHandle handle = m_handles[size_t(sideIndex)];
  if (handle == c_noAIObjectHandle) return;
  if (isPrimary()) {
    if (sideIndex != m_side) {
      gridRemove(sideIndex, handle);
    } else {
      if (m_ownRegistered) gridRemove(sideIndex, handle);
      m_ownRegistered = false;
    }
  }
  dropInformation(sideIndex);
}

void SideKnowledgeAdapter::releaseAllInformation() {
  syncTable();
  for (int32_t index = 0; index < c_sideIndexCount; ++index) {
    const AIObjectHandle handle = m_handles[size_t(index)];
    if (handle == c_noAIObjectHandle) continue;
    if (isPrimary()) gridRemove(index, handle);
    dropInformation(index);
  }
  m_ownRegistered = false;
}

void SideKnowledgeAdapter::destroyInformations() {
  syncTable();
  for (int32_t index = 0; index < c_sideIndexCount; ++index) {
    const AIObjectHandle handle = m_handles[size_t(index)];
    if (handle != c_noAIObjectHandle && isPrimary() && (index != m_side || m_ownRegistered))
      gridRemove(index, handle);
    dropInformation(index);
  }
  m_ownRegistered = false;
}

AIObjectHandle SideKnowledgeAdapter::findInformationHandle(const AIObjectInformation* information) const {
  if (!information) return c_noAIObjectHandle;
  for (int32_t index = 1; index < c_sideIndexCount; ++index)
    if (resolveAIObject(m_handles[size_t(index)]) == information) return m_handles[size_t(index)];
  return c_noAIObjectHandle;
}

void SideKnowledgeAdapter::setSide(int32_t newSide) {
  if (newSide == m_side) return;
  if (!validSideIndex(newSide) || !validSideIndex(m_side) || !syncTable()) {
    // Outside the side indexes this object can keep information for.
    m_side = newSide;
    resetUnitExitTime();
    return;
  }
  const int32_t oldSide = m_side;
  const size_t o = size_t(oldSide), n = size_t(newSide);
  AIObjectInformation* old = resolveAIObject(m_handles[o]);
  const int32_t kind = old ? old->getKind() : AIObjectInformation::c_none;
  HandleTable* table = getHandleTable();
  if (kind == AIObjectInformation::c_full) {
    // The full information moves to the new index; the old index's handle
    // keeps its value and gets the degenerating information built below.
    if (m_informations[n] != old) delete m_informations[n];
    m_informations[n] = nullptr;
    bind(newSide, old);
    if (isPrimary()) {
      gridAdd(newSide, m_handles[n]);
      m_ownRegistered = true;
    }
    table->rebind(m_handles[o], nullptr);
    m_informations[o] = nullptr;
    m_side = newSide;
    createInformationNow(oldSide);
  } else {
    if (m_handles[n] != c_noAIObjectHandle) {
      delete m_informations[n];
      m_informations[n] = nullptr;
      table->rebind(m_handles[n], nullptr);
      m_ownRegistered = false;
    }
    m_side = newSide;
    createInformationNow(newSide);
  }
  resetUnitExitTime();
}

void SideKnowledgeAdapter::update() {
  AIObjectAdapter::update();
  if (m_side != 0) createInformationNow(m_side);
}

void SideKnowledgeAdapter::positionChanged() {
  if (validSideIndex(m_side) && m_side != 0 && isPrimary() && m_ownRegistered && syncTable()) {
    const AIObjectHandle handle = m_handles[size_t(m_side)];
    if (handle != c_noAIObjectHandle)
      if (InformationGrid* grid = gridFor(m_side, false)) grid->update(handle);
  }
  AIObjectAdapter::positionChanged();
}

void SideKnowledgeAdapter::unregisterOwnInformation() {
  if (!isPrimary() || !m_ownRegistered || !validSideIndex(m_side)) return;
  const AIObjectHandle handle = m_handles[size_t(m_side)];
  if (handle == c_noAIObjectHandle) return;
  gridRemove(m_side, handle);
  m_ownRegistered = false;
}

void SideKnowledgeAdapter::registerOwnInformation() {
  if (!isPrimary() || m_ownRegistered || !validSideIndex(m_side)) return;
  const AIObjectHandle handle = m_handles[size_t(m_side)];
  if (handle == c_noAIObjectHandle) return;
  gridAdd(m_side, handle);
  m_ownRegistered = true;
}

// --- Common knowledge ---

tes2::IBase* CommonKnowledgeAdapter::queryInterface(tes2::InterfaceId id) {
  if (id == tes2::world::IID_IComponentOwner) return nullptr;
  return AIObjectAdapter::queryInterface(id);
}

AIObjectHandle CommonKnowledgeAdapter::createInformation(float time, int32_t /*sideIndex*/) {
  if (!syncTable()) return c_noAIObjectHandle;
  if (resolveAIObject(m_handles[0])) return m_handles[0];
  delete m_informations[0];
  m_informations[0] = nullptr;
  const uint32_t types = m_template ? m_template->getTypes() : 0;
  const float basicTemp = m_template ? m_template->basicTemp : 0.0f;
  const float allowed = m_template ? m_template->allowedTimeDiff : 0.0f;
  AIObjectInformation* information =
      checkAllocation(new (std::nothrow) FullInformation(*this, types, basicTemp, allowed, time));
  // Its handle is none whenever its information is missing: always a new one.
  if (m_handles[0] != c_noAIObjectHandle) getHandleTable()->release(m_handles[0]);
  m_handles[0] = c_noAIObjectHandle;
  const AIObjectHandle handle = bind(0, information);
  if (!information) return handle;
  if (!isPrimary())
    if (AIObjectAdapter* primary = getPrimary()) primary->getInformationHandle(0);
  addInformationParts(*information, 0, true);
  if (isPrimary()) {
    gridAdd(0, handle);
    m_ownRegistered = true;
  }
  return handle;
}

AIObjectHandle CommonKnowledgeAdapter::getInformationHandle(int32_t /*sideIndex*/) {
  return AIObjectAdapter::getInformationHandle(0);
}

void CommonKnowledgeAdapter::releaseInformation(int32_t /*sideIndex*/) {
  syncTable();
  const AIObjectHandle handle = m_handles[0];
  if (handle == c_noAIObjectHandle) return;
  if (isPrimary() && m_ownRegistered) gridRemove(0, handle);
  dropInformation(0);
}

void CommonKnowledgeAdapter::destroyInformations() {
  syncTable();
  if (m_handles[0] != c_noAIObjectHandle && isPrimary() && m_ownRegistered) gridRemove(0, m_handles[0]);
  dropInformation(0);
  m_ownRegistered = false;
}

AIObjectHandle CommonKnowledgeAdapter::findInformationHandle(const AIObjectInformation* information) const {
  return information && resolveAIObject(m_handles[0]) == information ? m_handles[0] : c_noAIObjectHandle;
}

void CommonKnowledgeAdapter::setSide(int32_t side) {
  m_side = side;
  resetUnitExitTime();
}

void CommonKnowledgeAdapter::update() {
  AIObjectAdapter::update();
  createInformationNow(0);
}

void CommonKnowledgeAdapter::setPart(AIObjectPart* part) {
  AIObjectAdapter::setPart(part);
  // The information is rebuilt with the new part when next asked for.
  releaseAllInformation();
}

void CommonKnowledgeAdapter::positionChanged() {
  if (isPrimary() && m_ownRegistered && m_handles[0] != c_noAIObjectHandle && syncTable())
    if (InformationGrid* grid = gridFor(0, false)) grid->update(m_handles[0]);
  AIObjectAdapter::positionChanged();
}

void CommonKnowledgeAdapter::unregisterOwnInformation() {
  if (!isPrimary() || !m_ownRegistered || m_handles[0] == c_noAIObjectHandle) return;
  gridRemove(0, m_handles[0]);
  m_ownRegistered = false;
}

void CommonKnowledgeAdapter::registerOwnInformation() {
  if (!isPrimary() || m_ownRegistered || m_handles[0] == c_noAIObjectHandle) return;
  gridAdd(0, m_handles[0]);
  m_ownRegistered = true;
}

// --- Primaries and secondaries ---

void SecondaryList::add(AIObjectAdapter* secondary) {
  if (secondary && std::find(m_items.begin(), m_items.end(), secondary) == m_items.end()) m_items.push_back(secondary);
}

void SecondaryList::remove(AIObjectAdapter* secondary) {
  m_items.erase(std::remove(m_items.begin(), m_items.end(), secondary), m_items.end());
}

AIObjectAdapter* SecondaryList::next(int32_t& cursor) const {
  if (cursor < 0 || size_t(cursor) >= m_items.size()) {
    cursor = -1;
    return nullptr;
  }
  return m_items[size_t(cursor++)];
}

AIObjectAdapter* SecondaryList::first(int32_t& cursor) const {
  if (m_items.empty()) {
    cursor = -1;
    return nullptr;
  }
  cursor = 1;
  return m_items.front();
}

void SecondaryList::orphanAll() {
  for (AIObjectAdapter* secondary : m_items) secondary->setPrimary(nullptr);
  m_items.clear();
}

template <class Family>
PrimaryAdapter<Family>::~PrimaryAdapter() {
  m_secondaries.orphanAll();
}

template <class Family>
void PrimaryAdapter<Family>::setSide(int32_t side) {
  if (side == this->m_side) return;
  Family::setSide(side);
  // A secondary passes the change back here; the side is already the new one.
  for (AIObjectAdapter* secondary : std::vector<AIObjectAdapter*>(m_secondaries.items())) secondary->setSide(side);
}

template <class Family>
void PrimaryAdapter<Family>::update() {
  Family::update();
  if (tes2::world::IObject* object = this->m_worldObject) {
    collectSecondaries(object->getNextSibling());
    collectSecondaries(object->getFirstChild());
  }
}

template <class Family>
void PrimaryAdapter<Family>::collectSecondaries(tes2::world::IObject* node) {
  if (!node) return;
  if (AIObjectAdapter* adapter = aiObjectOf(node)) {
    // Another primary's list ends here: it and what follows are its own.
    if (adapter->isPrimary()) return;
    adapter->setPrimary(this);
    addSecondary(adapter);
  }
  collectSecondaries(node->getNextSibling());
  collectSecondaries(node->getFirstChild());
}

template <class Family>
SecondaryAdapter<Family>::~SecondaryAdapter() {
  if (m_primary) m_primary->removeSecondary(this);
}

template <class Family>
void SecondaryAdapter<Family>::setSide(int32_t side) {
  if (side == this->m_side) return;
  Family::setSide(side);
  if (m_primary) m_primary->setSide(side);
}

template class PrimaryAdapter<SideKnowledgeAdapter>;
template class PrimaryAdapter<CommonKnowledgeAdapter>;
template class SecondaryAdapter<SideKnowledgeAdapter>;
template class SecondaryAdapter<CommonKnowledgeAdapter>;

}  // namespace orka::ks::ai
