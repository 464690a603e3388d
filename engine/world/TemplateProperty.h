#pragma once
// The template property commands of the console object ObjectTemplate: one
// command class parametrised by name, family, types and accessors. A command
// is usable while the active template answers its family.
#include <cstdint>

#include "engine/core/ConsoleCommand.h"

namespace orka::tes2::world {

class IObjectTemplate;

// The active template seen as the family, or null.
IObjectTemplate* queryActiveTemplate(uint32_t family);

// The command list the engine template module registers.
ConsoleCommandList& templateCommandList();

class TemplateProperty final : public ConsoleFunction {
 public:
  using Access = void (*)(ConsoleFunction& call, IObjectTemplate* objectTemplate);

  // A property: read with no argument, set with one.
  TemplateProperty(const char* name, uint32_t family, const char* typeName, Access get, Access set);
  // The same property filed in another module's list (effects keep their own).
  TemplateProperty(ConsoleCommandList& list, const char* name, uint32_t family, const char* typeName, Access get,
                   Access set);
  // A method with its own argument types and range.
  TemplateProperty(const char* name, uint32_t family, const char* returnType,
                   std::initializer_list<const char*> argumentTypes, int minArguments, int maxArguments,
                   Access method);

  uint32_t family() const { return m_family; }

 protected:
  bool checkActive() override { return queryActiveTemplate(m_family) != nullptr; }
  void execute() override;

 private:
  uint32_t m_family;
  Access m_get = nullptr;
  Access m_set = nullptr;
  Access m_method = nullptr;
};

}  // namespace orka::tes2::world
