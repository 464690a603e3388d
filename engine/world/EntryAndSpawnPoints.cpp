#include "engine/world/EntryAndSpawnPoints.h"

#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/ScriptText.h"
#include "engine/world/TemplateProperty.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

namespace {

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

constexpr const char* P = "ObjectTemplate.";

ISpawnPointManager* spawnPointManager() {
  return g_spawnPointManager
             ? static_cast<ISpawnPointManager*>(g_spawnPointManager->queryInterface(IID_ISpawnPointManager))
             : nullptr;
}

EntryPointTemplate* entryTemplate(IObjectTemplate* t) { return static_cast<EntryPointTemplate*>(t); }
SpawnPointTemplate* spawnTemplate(IObjectTemplate* t) { return static_cast<SpawnPointTemplate*>(t); }

TemplateProperty s_setEntryRadius("setEntryRadius", CLSID_EntryPointTemplate, "void", {"float"}, 1, 1,
                                  [](ConsoleFunction& c, IObjectTemplate* t) {
                                    entryTemplate(t)->entryRadius = c.argFloat(0);
                                  });
TemplateProperty s_setSpawnRotation("setSpawnRotation", CLSID_SpawnPointTemplate, "void", {"Math::Vec3"}, 1, 1,
                                    [](ConsoleFunction& c, IObjectTemplate* t) {
                                      spawnTemplate(t)->spawnRotation = c.argVec3(0);
                                    });
TemplateProperty s_setSpawnPositionOffset("setSpawnPositionOffset", CLSID_SpawnPointTemplate, "void",
                                          {"Math::Vec3"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                            spawnTemplate(t)->spawnPositionOffset = c.argVec3(0);
                                          });
TemplateProperty s_setSpawnPreventionDelay("setSpawnPreventionDelay", CLSID_SpawnPointTemplate, "void", {"float"},
                                           1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                             spawnTemplate(t)->spawnPreventionDelay = c.argFloat(0);
                                           });
TemplateProperty s_setSpawnId("setSpawnId", CLSID_SpawnPointTemplate, "void", {"unsigned int"}, 1, 1,
                              [](ConsoleFunction& c, IObjectTemplate* t) { spawnTemplate(t)->spawnId = c.argUInt(0); });

}  // namespace

uint32_t SpawnPointManager::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

IBase* SpawnPointManager::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_ISpawnPointManager ? this : nullptr;
}

bool SpawnPointManager::addSpawnPoint(ISpawnPoint* spawnPoint) {
  // Only world objects can be spawn points.
  if (!spawnPoint || !spawnPoint->queryInterface(IID_IObject)) return false;
  m_points[spawnPoint->getSpawnId()] = spawnPoint;
  return true;
}

ISpawnPoint* SpawnPointManager::removeSpawnPoint(ISpawnPoint* spawnPoint) {
  if (!spawnPoint) return nullptr;
  auto it = m_points.find(spawnPoint->getSpawnId());
  if (it == m_points.end() || it->second != spawnPoint) return nullptr;
  m_points.erase(it);
  return spawnPoint;
}

IObjectTemplate* EntryPointTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_EntryPointTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

IObject* EntryPointTemplate::createObject() { return new EntryPoint(this); }

bool EntryPointTemplate::writeScript(io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  return writeAll(out, std::string(P) + "setEntryRadius " + scriptNumber(entryRadius) + "\n");
}

IObjectTemplate* SpawnPointTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_SpawnPointTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

IObject* SpawnPointTemplate::createObject() { return new SpawnPoint(this); }

bool SpawnPointTemplate::writeScript(io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  return writeAll(out, std::string(P) + "setSpawnRotation " + scriptVector(spawnRotation) + "\n" + P +
                           "setSpawnPositionOffset " + scriptVector(spawnPositionOffset) + "\n" + P +
                           "setSpawnPreventionDelay " + scriptNumber(spawnPreventionDelay) + "\n" + P +
                           "setSpawnId " + std::to_string(spawnId) + "\n");
}

EntryPointImpl::EntryPointImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  setFlags(OFHasUpdate, 0);
}

IBase* EntryPointImpl::queryInterface(InterfaceId iid) {
  if (iid == IID_IEnterable) return static_cast<IEnterable*>(this);
  return SimpleObjectImpl::queryInterface(iid);
}

void EntryPointImpl::update(float, uint32_t) {
  if (m_controlObject) return;
  // Looked up once: the part is expected to hang in its vehicle by its first step.
  for (IObject* node = this; node; node = node->getParent())
    if (auto* control = static_cast<IPlayerControlObject*>(node->queryInterface(IID_IPlayerControlObject))) {
      m_controlObject = control;
      break;
    }
  setFlags(0, OFHasUpdate);
}

bool EntryPointImpl::enter(IPlayer*, uint8_t&) { return !(m_controlObject && m_controlObject->isOccupied()); }

SpawnPointImpl::SpawnPointImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  if (auto* t = static_cast<SpawnPointTemplate*>(simpleTemplate())) {
    m_spawnRotation = t->spawnRotation;
    m_spawnPositionOffset = t->spawnPositionOffset;
    m_spawnPreventionDelay = t->spawnPreventionDelay;
    m_spawnId = t->spawnId;
  }
  m_spawnPosition = getTransform().row(3) + m_spawnPositionOffset;
  m_lastSpawnTime = -m_spawnPreventionDelay;
  setFlags(0, OFVisible);
}

IBase* SpawnPointImpl::queryInterface(InterfaceId iid) {
  if (iid == IID_ISpawnPoint) return static_cast<ISpawnPoint*>(this);
  return SimpleObjectImpl::queryInterface(iid);
}

void SpawnPointImpl::start() {
  SimpleObjectImpl::start();
  if (ISpawnPointManager* manager = spawnPointManager()) manager->addSpawnPoint(this);
}

void SpawnPointImpl::stop() {
  if (ISpawnPointManager* manager = spawnPointManager()) manager->removeSpawnPoint(this);
  SimpleObjectImpl::stop();
}

void SpawnPointImpl::teardown() {
  if (ISpawnPointManager* manager = spawnPointManager()) manager->removeSpawnPoint(this);
  SimpleObjectImpl::teardown();
}

bool SpawnPointImpl::spawnObject(IObject* object, float time) {
  if (!object || time - m_lastSpawnTime < m_spawnPreventionDelay) return false;
  m_lastSpawnTime = time;
  object->setPosition(getPosition());
  IObject* parent = object->getParent();
  Mat4 m = parent ? object->getRelativeTransform() : object->getTransform();
  m.rotateByAngles(m_spawnRotation);  // replaces the rotation, keeps the translation
  if (parent)
    object->setRelativeTransform(m);
  else
    object->setTransform(m);
  return true;
}

}  // namespace orka::tes2::world
