#include "engine/world/TemplateProperty.h"

#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::world {

IObjectTemplate* queryActiveTemplate(uint32_t family) {
  IObjectTemplate* active = g_objectTemplateManager ? g_objectTemplateManager->getActiveTemplate() : nullptr;
  return active ? active->queryTemplateInterface(family) : nullptr;
}

ConsoleCommandList& templateCommandList() { return getModuleCommandList("worldtemplate"); }

TemplateProperty::TemplateProperty(const char* name, uint32_t family, const char* typeName, Access get, Access set)
    : TemplateProperty(templateCommandList(), name, family, typeName, get, set) {}

TemplateProperty::TemplateProperty(ConsoleCommandList& list, const char* name, uint32_t family, const char* typeName,
                                   Access get, Access set)
    : ConsoleFunction(list, name, CKProperty, typeName, {typeName}, 0, 1, nullptr, nullptr, true),
      m_family(family),
      m_get(get),
      m_set(set) {}

TemplateProperty::TemplateProperty(const char* name, uint32_t family, const char* returnType,
                                   std::initializer_list<const char*> argumentTypes, int minArguments,
                                   int maxArguments, Access method)
    : ConsoleFunction(templateCommandList(), name, CKMethod, returnType, argumentTypes, minArguments, maxArguments,
                      nullptr, nullptr, true),
      m_family(family),
      m_method(method) {}

void TemplateProperty::execute() {
  setHasResult(false);
  IObjectTemplate* target = queryActiveTemplate(m_family);
  if (!target) return;
  if (m_method)
    m_method(*this, target);
  else if (argumentCount() == 0)
    m_get(*this, target);
  else if (argumentCount() == 1)
    m_set(*this, target);
}

}  // namespace orka::tes2::world
