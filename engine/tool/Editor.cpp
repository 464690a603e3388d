#include "engine/tool/Editor.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/FileInfo.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/PathSafety.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::tool {

using namespace world;

namespace {

constexpr ClassId CLSID_EffectBundleTemplate = 38004;
constexpr InterfaceId IID_ISpawnPoint = 50300;
constexpr InterfaceId IID_ICamera = 50023;
constexpr InterfaceId IID_IBundlePart = 50400;

IObjectTemplateManager* templates() { return g_objectTemplateManager; }

void clearActiveObject() {
  if (g_objectManager) g_objectManager->setActiveObject(nullptr);
}

std::vector<IObject*> collisionObjects() {
  std::vector<IObject*> list;
  if (g_objectManager)
    for (const auto& [id, object] : g_objectManager->getCollisionObjectMap()) list.push_back(object);
  return list;
}

// Writes text to a file inside the game's folder tree; false when refused or not opened.
bool writeTextFile(const char* command, const std::string& path, const std::string& text) {
  if (!io::isPathInsideGameTree(path)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << command << " refused a path outside the game folders: " << path;
    return false;
  }
  io::StreamHolder file;
  if (!file.open(path, io::FCCreateAlways, io::FAWrite, 0)) return false;
  if (!text.empty()) file.get()->write(text.data(), static_cast<uint32_t>(text.size()));
  return true;
}

float squaredDistance(const Vec3& a, const Vec3& b) {
  float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

std::string banner(const std::string& name) { return "rem\nrem *** " + name + " ***\nrem\n"; }

}  // namespace

Editor& editor() {
  static Editor instance;
  return instance;
}

IObject* Editor::createObjectDefault(IObjectTemplate* objectTemplate) {
  IObject* object = createObject(objectTemplate, Vec3(), Vec3());
  if (object) placeBeforeCamera(object);
  return object;
}

IObject* Editor::createObjectAt(IObjectTemplate* objectTemplate, const Vec3& position) {
  return createObject(objectTemplate, position, Vec3());
}

IObject* Editor::createObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation) {
  if (!objectTemplate || !templates()) {
    clearActiveObject();
    return nullptr;
  }
  templates()->setActiveTemplate(objectTemplate);
  IObjectTemplate* active = templates()->getActiveTemplate();
  if (!active) {
    clearActiveObject();
    return nullptr;
  }
  IObject* object = active->createObject();
  if (object) {
    object->setPosition(position);
    bool relative = object->getParent() != nullptr;
    Mat4 transform;
    transform.rotateByAngles(rotation);
    transform.setRow(3, position, 1.0f);
    if (relative)
      object->setRelativeTransform(transform);
    else
      object->setTransform(transform);
    object->setFlags(OFSaveable, 0);
    object->start();
  }
  if (!object || object->getTemplate()) {
    if (g_objectManager) g_objectManager->setActiveObject(object);
    if (object) templates()->setActiveTemplate(object->getTemplate());
  }
  return object;
}

void Editor::placeBeforeCamera(IObject* object) {
  IObject* camera = g_objectManager ? g_objectManager->getCamera() : nullptr;
  if (!camera) return;
  float radius = object->getRadius();
  if (!object->getComponent(CIGeometry, CIGeometry))
    if (IObject* child = object->getFirstChild())
      // The child answers with its lod view, which is not an object: its size is the child's own.
      if (child->queryInterface(IID_IBundlePart) && child->getComponent(CIGeometry, CIGeometry))
        radius = child->getRadius();
  const Mat4& view = camera->getTransform();
  Vec3 forward = view.row(2);
  Vec3 eye = view.row(3);
  Mat4 placement;
  placement.setRow(3, Vec3(eye.x + forward.x * 3.0f * radius, eye.y + forward.y * 3.0f * radius,
                           eye.z + forward.z * 3.0f * radius),
                   1.0f);
  object->setTransform(placement);
}

void Editor::deleteAllObjects() {
  clearActiveObject();
  m_selection.clear();
  for (IObject* object : collisionObjects()) object->stop();
}

void Editor::deleteObject(IObject* object) {
  if (!object) return;
  bool wasActive = g_objectManager && g_objectManager->getActiveObject() == object;
  if (wasActive) m_selection.clear();
  object->stop();
  if (wasActive) clearActiveObject();
}

void Editor::deleteTemplate(IObjectTemplate* objectTemplate) {
  if (!objectTemplate || !templates()) return;
  for (IObject* object : collisionObjects())
    if (object->getTemplate() == objectTemplate) object->stop();
  bool wasActive = templates()->getActiveTemplate() == objectTemplate;
  if (m_template == objectTemplate) m_template = nullptr;
  templates()->removeTemplate(objectTemplate);
  if (wasActive) templates()->setActiveTemplate(nullptr);
}

Vec3 Editor::getGroundPos(const Vec3& point) {
  if (!geom::gTerrain) return point;
  return {point.x, geom::gTerrain->getHeight(point.x, point.z), point.z};
}

std::string Editor::listObjectsOfTemplate(IObjectTemplate* objectTemplate) {
  std::string text;
  for (IObject* object : collisionObjects())
    if (object->getTemplate() == objectTemplate) text += objectInfo(object) + "\n";
  return text;
}

std::string Editor::listObjects() {
  std::string text;
  for (IObject* object : collisionObjects())
    if (object->getTemplate()) text += writeObjectReference(object) + "\n";
  return text;
}

std::string Editor::listTemplates(const std::string& prefix) {
  std::string text;
  if (!templates()) return text;
  for (IObjectTemplate* objectTemplate : templates()->getTemplateList())
    if (startsWithNoCase(objectTemplate->getName(), prefix, prefix.size())) text += objectTemplate->getName() + "\n";
  return text;
}

bool Editor::loadAllObjects(const std::string& fileName, const std::string& folder) {
  clearActiveObject();
  m_selection.clear();
  for (IObject* object : collisionObjects()) object->stop();
  std::string output;
  bool ran = io::getMainConsole()->run(folder + fileName, {}, output);
  clearActiveObject();
  return ran;
}

bool Editor::loadAllTemplates(const std::string& fileName, const std::string& folder) {
  if (templates()) templates()->deleteAllTemplates();
  m_template = nullptr;
  std::string output;
  bool ran = io::getMainConsole()->run(folder + fileName, {}, output);
  if (templates()) templates()->setActiveTemplate(nullptr);
  return ran;
}

std::string Editor::objectInfo(IObject* object) {
  if (!object) return "No object";
  const std::string& name = object->getName();
  return "\"" + (name.empty() ? std::string("Untitled") : name) + "\" with ID " + std::to_string(object->getId()) +
         " of template " + templateInfo(object->getTemplate());
}

std::string Editor::writerText(IBase* source) {
  auto* writer = source ? static_cast<IScriptWriter*>(source->queryInterface(IID_IScriptWriter)) : nullptr;
  if (!writer) return {};
  auto* stream = new io::MemoryStream();
  writer->writeScript(static_cast<io::IMemoryStream*>(stream));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

std::string Editor::printScript(IObject* object) { return writerText(object); }
std::string Editor::printScript(IObjectTemplate* objectTemplate) { return writerText(objectTemplate); }

bool Editor::saveAllObjects(const std::string& fileName, bool filterA, bool filterB, bool filterC) {
  (void)filterA;
  (void)filterB;
  (void)filterC;
  if (!g_objectManager) return false;
  // Objects of one template placed on top of each other are the same object twice.
  std::vector<IObject*> kept;
  for (IObject* object : collisionObjects()) {
    bool duplicate = false;
    for (IObject* earlier : kept) {
      if (earlier->getTemplate() == object->getTemplate() && object->getTemplate() &&
          squaredDistance(earlier->getPosition(), object->getPosition()) < 0.09f) {
        duplicate = true;
        break;
      }
    }
    if (duplicate)
      object->stop();
    else
      kept.push_back(object);
  }
  g_objectManager->destroyStoppedObjects();

  std::string savePath = g_game ? g_game->getSavePath() : std::string();
  if (!io::isPathInsideGameTree(fileName)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Object.saveAll refused a path outside the game folders: " << fileName;
    return false;
  }
  std::string text;
  auto admits = [this](IObject* object, bool collisionMap) {
    if (object->getParent() || !(object->getFlags() & OFSaveable)) return false;
    if (object->queryInterface(IID_ISpawnPoint) || object->queryInterface(IID_ICamera)) return false;
    ClassId classId = templateClassOf(object);
    if (classId == 38049 || classId == 38053) return false;
    if (collisionMap && !m_savePlayerControlObjects && object->queryInterface(IID_IPlayerControlObject)) return false;
    return true;
  };
  const ObjectMap* maps[] = {&g_objectManager->getNonCollisionObjectMap(), &g_objectManager->getCollisionObjectMap()};
  for (int i = 0; i < 2; ++i)
    for (const auto& [id, object] : *maps[i])
      if (admits(object, i == 1)) text += banner(object->getName()) + writerText(object);
  return writeTextFile("Object.saveAll", savePath + fileName, text);
}

bool Editor::saveAllTemplates(const std::string& fileName) {
  if (!templates()) return false;
  std::string text = "rem\nrem *** Templates in separate files ***\nrem\n";
  for (IObjectTemplate* objectTemplate : templates()->getTemplateList()) {
    if (!(objectTemplate->getFlags() & TFSaveInSeparateFile)) continue;
    std::string path = "object/" + objectTemplate->getName() + ".con";
    if (writeTextFile("ObjectTemplate.saveAll", path, writerText(objectTemplate))) text += "run " + path + "\n";
  }
  if (!io::isPathInsideGameTree(fileName)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "ObjectTemplate.saveAll refused a path outside the game folders: " << fileName;
    return false;
  }
  for (IObjectTemplate* objectTemplate : templates()->getTemplateList()) {
    uint32_t flags = objectTemplate->getFlags();
    if (flags & (TFSaveInSeparateFile | TFNotSaveable)) continue;
    text += banner(objectTemplate->getName()) + writerText(objectTemplate);
  }
  return writeTextFile("ObjectTemplate.saveAll", fileName, text);
}

bool Editor::saveTemplate(IObjectTemplate* objectTemplate) {
  if (!objectTemplate || !(objectTemplate->getFlags() & TFSaveInSeparateFile)) return false;
  std::string path = templates() ? templates()->getTemplateSourceFile(objectTemplate->getName()) : std::string();
  if (path.empty())
    path = objectTemplate->getClassId() == CLSID_EffectBundleTemplate
               ? "Objects/Effects/" + objectTemplate->getName() + "/Effects.con"
               : "Objects/" + objectTemplate->getName() + ".con";
  return writeTextFile("ObjectTemplate.save", path, writerText(objectTemplate));
}

void Editor::setActiveObject(IObject* object) {
  if (!g_objectManager) return;
  if (!object) {
    clearActiveObject();
    return;
  }
  if (!object->getTemplate()) return;
  g_objectManager->setActiveObject(object);
  if (templates()) templates()->setActiveTemplate(object->getTemplate());
}

void Editor::setActiveTemplate(IObjectTemplate* objectTemplate) {
  if (templates()) templates()->setActiveTemplate(objectTemplate);
  m_template = objectTemplate;
}

Vec3 Editor::setObjectToGround(IObject* object) {
  if (!object) return {};
  Vec3 position = object->getPosition();
  if (!geom::gTerrain) return position;
  position.y = geom::gTerrain->getHeight(position.x, position.z);
  object->setPosition(position);
  return position;
}

void Editor::startObject(IObject* object) {
  if (object) object->handleEvent(0, 0);
}

void Editor::stopObject(IObject* object) {
  if (object) object->handleEvent(1, 0);
}

std::string Editor::templateInfo(IObjectTemplate* objectTemplate) {
  if (!objectTemplate) return "No object template";
  return "\"" + objectTemplate->getName() + "\" of primitive " + templateType(objectTemplate);
}

std::string Editor::templateType(IObjectTemplate* objectTemplate) {
  if (!objectTemplate) return "No object template";
  return templates() ? templates()->getTemplateTypeName(objectTemplate->getClassId()) : "UnknownTemplateClass";
}

void Editor::updateObject(IObject* object) {
  std::string output;
  io::getMainConsole()->executeText(printScript(object), output, false, false, false, true, true);
}

void Editor::updateAllTemplates() {
  for (IObject* object : collisionObjects())
    if (object->getTemplate() && object->getParent()) updateObject(object);
  clearActiveObject();
}

void Editor::updateTemplate(IObjectTemplate* objectTemplate) {
  if (!objectTemplate) return;
  for (IObject* object : collisionObjects())
    if (object->getTemplate() == objectTemplate) updateObject(object);
  clearActiveObject();
}

}  // namespace orka::tes2::tool
