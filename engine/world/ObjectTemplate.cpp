#include "engine/world/ObjectTemplate.h"

#include "engine/io/IStream.h"
#include "engine/world/IObject.h"
#include "engine/world/ScriptText.h"

namespace orka::tes2::world {

uint32_t ObjectTemplate::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

ObjectTemplate::~ObjectTemplate() {
  for (auto& [id, componentTemplate] : m_componentTemplates)
    if (componentTemplate) componentTemplate->release();
}

IBase* ObjectTemplate::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IObjectTemplate) return static_cast<IObjectTemplate*>(this);
  if (iid == IID_IScriptWriter) return &m_writer;
  return nullptr;
}

IObjectTemplate* ObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ObjectTemplate ? this : nullptr;
}

void ObjectTemplate::setComponentTemplate(uint32_t componentId, IBase* componentTemplate) {
  IBase*& slot = m_componentTemplates[componentId];
  if (componentTemplate) componentTemplate->addRef();
  if (slot) slot->release();
  slot = componentTemplate;
}

IBase* ObjectTemplate::getComponentTemplate(uint32_t componentId, InterfaceId iid) {
  auto it = m_componentTemplates.find(componentId);
  return it == m_componentTemplates.end() || !it->second ? nullptr : it->second->queryInterface(iid);
}

void ObjectTemplate::precache() {
  if (m_flags & TFUsed) return;
  IObject* object = createObject();
  if (!object) return;
  // The manager destroys stopped objects in its next batch.
  object->start();
  object->stop();
}

bool ObjectTemplate::writeAll(io::IBasicStream* out, const std::string& text) {
  if (text.empty()) return true;
  return out->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

bool ObjectTemplate::writeScript(io::IBasicStream* out) {
  std::string typeName =
      g_objectTemplateManager ? g_objectTemplateManager->getTemplateTypeName(getClassId()) : "UnknownTemplateClass";
  std::string text = "ObjectTemplate.create " + typeName + " " + scriptName(m_name) + "\n";
  if (!m_networkableInfoName.empty())
    text += "ObjectTemplate.setNetworkableInfo " + scriptName(m_networkableInfoName) + "\n";
  static const char* const c_flagLines[] = {"saveInSeparateFile", "createNotInGrid", "createInvisible",
                                            "createVisibleInEditor", "isNotSaveable"};
  for (uint32_t bit = 0; bit < 5; ++bit)
    if (m_flags & (1u << bit)) text += std::string("ObjectTemplate.") + c_flagLines[bit] + " 1\n";
  return writeAll(out, text);
}

}  // namespace orka::tes2::world
