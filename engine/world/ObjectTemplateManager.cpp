#include "engine/world/ObjectTemplateManager.h"

#include "engine/core/ClassManager.h"
#include "engine/core/StringUtil.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IObject.h"

namespace orka::tes2::world {

uint32_t templateNameHash(const std::string& name) {
  uint32_t h = 0;
  uint32_t s = 0x38462;
  uint32_t t = 0x9ba2;
  for (size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
    if (c >= 0x61 && c <= 0x7a) c -= 0x20;
    // The shift counts stay within 0..31: (s&7)-(t&7)+16 is 9..23, (t&3)-(s&3)+15 is 12..18.
    uint32_t v = (c << ((s & 7) - (t & 7) + 16)) + (h << ((t & 3) - (s & 3) + 15));
    v = (v >> 14) | static_cast<uint32_t>(i);
    h += v;
    s -= 0x76dcbacc;
    t += 0x57542289;
  }
  return h + (h >> 16);
}

ObjectTemplateManager::ObjectTemplateManager() : m_buckets(c_bucketCount) {}

IBase* ObjectTemplateManager::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IObjectTemplateManager ? this : nullptr;
}

void ObjectTemplateManager::registerTemplateType(ClassId classId, const std::string& typeName) {
  for (auto it = m_typeNames.begin(); it != m_typeNames.end(); ++it) {
    if (equalsNoCase(it->second, typeName)) {
      m_typeNames.erase(it);
      break;
    }
  }
  m_typeNames[classId] = typeName;
}

void ObjectTemplateManager::listTemplateTypeNames(std::vector<std::pair<ClassId, std::string>>& list) {
  for (const auto& [classId, typeName] : m_typeNames) list.emplace_back(classId, typeName);
}

std::string ObjectTemplateManager::getTemplateTypeName(ClassId classId) {
  auto it = m_typeNames.find(classId);
  return it == m_typeNames.end() ? "UnknownTemplateClass" : it->second;
}

ClassId ObjectTemplateManager::getTemplateClassId(const std::string& typeName) {
  for (const auto& [classId, name] : m_typeNames)
    if (typeName.size() <= name.size() && startsWithNoCase(name, typeName, typeName.size())) return classId;
  return 0;
}

IObjectTemplate* ObjectTemplateManager::getTemplateById(int32_t id) {
  auto it = m_templatesById.find(static_cast<uint32_t>(id));
  return it == m_templatesById.end() ? nullptr : it->second;
}

IObjectTemplate* ObjectTemplateManager::checkTemplateClass(IObjectTemplate* objectTemplate, ClassId classId) {
  return objectTemplate && objectTemplate->getClassId() == classId ? objectTemplate : nullptr;
}

IObjectTemplate* ObjectTemplateManager::getObjectTemplateOfClass(IObject* object, ClassId classId) {
  return object ? checkTemplateClass(object->getTemplate(), classId) : nullptr;
}

IObjectTemplate* ObjectTemplateManager::findTemplateOfClass(const std::string& name, ClassId classId) {
  return checkTemplateClass(findTemplate(name), classId);
}

IObjectTemplate* ObjectTemplateManager::findTemplate(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const Entry& entry : bucketOf(name))
    if (equalsNoCase(entry.name, name)) return entry.objectTemplate;
  return nullptr;
}

void ObjectTemplateManager::deleteAllTemplates() {
  for (IObjectTemplate* objectTemplate : m_templateList) objectTemplate->release();
  for (auto& bucket : m_buckets) bucket.clear();
  m_templateList.clear();
  m_templatesById.clear();
  m_activeTemplate = nullptr;
}

void ObjectTemplateManager::removeTemplate(IObjectTemplate* objectTemplate) {
  if (!objectTemplate) return;
  std::list<Entry>& bucket = bucketOf(objectTemplate->getName());
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if (equalsNoCase(it->name, objectTemplate->getName())) {
      bucket.erase(it);
      break;
    }
  }
  m_templateList.remove(objectTemplate);
  if (auto filed = filedEntryOf(objectTemplate); filed != m_templatesById.end()) m_templatesById.erase(filed);
  if (m_activeTemplate == objectTemplate) m_activeTemplate = nullptr;
  objectTemplate->release();
}

IObject* ObjectTemplateManager::findPartOfClass(IObject* object, ClassId classId, uint8_t inputId) {
  if (!object || !object->queryInterface(IID_IObject)) return nullptr;
  IObjectTemplate* objectTemplate = object->getTemplate();
  if (objectTemplate && objectTemplate->getClassId() == classId && object->getInputId() == inputId) return object;
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    if (IObject* found = findPartOfClass(child, classId, inputId)) return found;
  return nullptr;
}

IObject* ObjectTemplateManager::findPartWithInterface(IObject* object, InterfaceId iid, uint8_t inputId) {
  if (!object || !object->queryInterface(IID_IObject)) return nullptr;
  if (object->queryInterface(iid) && object->getInputId() == inputId) return object;
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    if (IObject* found = findPartWithInterface(child, iid, inputId)) return found;
  return nullptr;
}

IObjectTemplate* ObjectTemplateManager::createTemplate(ClassId classId, const std::string& name) {
  if (findTemplate(name)) {
    m_activeTemplate = nullptr;
    return nullptr;
  }
  auto* objectTemplate = g_classManager ? static_cast<IObjectTemplate*>(
                                              g_classManager->createInstance(classId, IID_IObjectTemplate, nullptr))
                                        : nullptr;
  if (!objectTemplate) {
    m_activeTemplate = nullptr;
    return nullptr;
  }
  objectTemplate->setName(name);
  int32_t id = m_nextTemplateId++;
  objectTemplate->setId(id);
  if (io::OldConsole* console = io::getCurrentConsole())
    if (!console->getCurrentScript().empty()) m_sourceFileById[static_cast<uint32_t>(id)] = console->getCurrentScript();
  m_templatesById[static_cast<uint32_t>(id)] = objectTemplate;
  bucketOf(name).push_front({name, objectTemplate});
  m_templateList.push_back(objectTemplate);
  m_activeTemplate = objectTemplate;
  return objectTemplate;
}

std::string ObjectTemplateManager::getTemplateSourceFile(const std::string& name) {
  IObjectTemplate* objectTemplate = findTemplate(name);
  if (!objectTemplate) return {};
  auto filed = filedEntryOf(objectTemplate);
  if (filed == m_templatesById.end()) return {};
  auto it = m_sourceFileById.find(filed->first);
  return it == m_sourceFileById.end() ? std::string() : it->second;
}

std::map<uint32_t, IObjectTemplate*>::iterator ObjectTemplateManager::filedEntryOf(IObjectTemplate* objectTemplate) {
  auto it = m_templatesById.find(static_cast<uint32_t>(objectTemplate->getId()));
  if (it != m_templatesById.end() && it->second == objectTemplate) return it;
  for (it = m_templatesById.begin(); it != m_templatesById.end(); ++it)
    if (it->second == objectTemplate) return it;
  return it;
}

void ObjectTemplateManager::getUsedTemplates(std::vector<IObjectTemplate*>& list) {
  for (IObjectTemplate* objectTemplate : m_templateList)
    if (objectTemplate->getFlags() & TFUsed) list.push_back(objectTemplate);
}

void ObjectTemplateManager::precacheTemplates() {
  for (IObjectTemplate* objectTemplate : m_templateList) {
    uint32_t flags = objectTemplate->getFlags();
    if ((flags & TFPreCacheObject) && !(flags & TFUsed)) objectTemplate->precache();
  }
}

}  // namespace orka::tes2::world
