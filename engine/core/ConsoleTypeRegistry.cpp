#include "engine/core/ConsoleTypeRegistry.h"


#include "engine/core/ConsoleCommand.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2 {

ConsoleTypeRegistry* g_consoleTypeRegistry = new ConsoleTypeRegistry();

bool ConsoleTypeRegistry::NoCaseLess::operator()(const std::string& a,
                                                 const std::string& b) const {
  return compareNoCase(a, b) < 0;
}

void ConsoleTypeRegistry::registerTypeName(const char* nativeName, const char* consoleName) {
  auto it = m_typeNames.emplace(nativeName ? nativeName : "", nullptr).first;
  it->second = consoleName;
}

const char* ConsoleTypeRegistry::findTypeName(const char* nativeName) const {
  auto it = m_typeNames.find(nativeName ? nativeName : "");
  return it == m_typeNames.end() ? nullptr : it->second;
}

void ConsoleTypeRegistry::registerMethodObject(const char* ownerName, MethodObject* object) {
  m_methodObjects.emplace(ownerName ? ownerName : "", nullptr).first->second = object;
}

void ConsoleTypeRegistry::unregisterMethodObject(const char* ownerName) {
  m_methodObjects.erase(ownerName ? ownerName : "");
}

MethodObject* ConsoleTypeRegistry::findMethodObject(const char* ownerName) const {
  auto it = m_methodObjects.find(ownerName ? ownerName : "");
  return it == m_methodObjects.end() ? nullptr : it->second;
}

BoundCall callBoundMethod(ConsoleCommand& command, std::string& result,
                          const std::string* arguments, int32_t count) {
  MethodObject* method = command.getMethodObject();
  if (!method) return BoundCall::NotBound;
  if (!(method->getFlags() & MethodObject::c_propertyFlag)) {
    method->call(result, arguments, count, nullptr);
    return BoundCall::Done;
  }
  MethodObject* owner =
      g_consoleTypeRegistry ? g_consoleTypeRegistry->findMethodObject(method->getOwnerName())
                            : nullptr;
  if (!owner) {
    result = "Method is not active (2)!";
    return BoundCall::Failed;
  }
  if (owner->getFlags() & MethodObject::c_propertyFlag) {
    result = "Do not support MethodObjectProperty yet!";
    return BoundCall::Failed;
  }
  void* instance = owner->getActiveInstance(nullptr);
  if (method->acceptsInstance(instance) == 0 && !instance) {
    result = "Method is not active (3)!";
    return BoundCall::Failed;
  }
  method->call(result, arguments, count, instance);
  return BoundCall::Done;
}

}  // namespace orka::tes2
