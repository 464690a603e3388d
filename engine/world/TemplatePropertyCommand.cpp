#include "engine/world/TemplatePropertyCommand.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include "engine/world/IObjectTemplate.h"
#include "engine/world/PlayerInputNames.h"

namespace orka::tes2::world {

namespace {

bool readDistribution(const std::string& text, ConsoleValue& value) {
  RandomDistribution distribution = distributionOf(value);
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  distribution.read(in);
  storeDistribution(distribution, value);
  return true;
}

void writeDistribution(const ConsoleValue& value, std::string& out) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  distributionOf(value).write(text);
  out += text.str();
}

// Input names as the reader knows them; any other word is -1.
bool readPlayerInput(const std::string& text, ConsoleValue& value) {
  std::istringstream in(text);
  readPlayerInputMap(in, value.i);
  return true;
}

void writePlayerInput(const ConsoleValue& value, std::string& out) { out += playerInputText(value.i); }

// Created on first use, so registrations from any static initialiser find it;
// lives until the process ends.
std::vector<TemplateValueType>& valueTypes() {
  static std::vector<TemplateValueType>* types = new std::vector<TemplateValueType>{
      {"tes2::Vec3", ConsoleValue::Vec3, nullptr, nullptr},
      {"RandomDistribution", ConsoleValue::Vec4, &readDistribution, &writeDistribution},
      {"io::PlayerInputMap", ConsoleValue::Int, &readPlayerInput, &writePlayerInput},
  };
  return *types;
}

}  // namespace

IObjectTemplate* queryActiveTemplate(uint32_t family) {
  IObjectTemplate* active = g_objectTemplateManager ? g_objectTemplateManager->getActiveTemplate() : nullptr;
  return active ? active->queryTemplateInterface(family) : nullptr;
}

ConsoleCommandList& templateCommandList() { return getModuleCommandList("worldtemplate"); }

void registerTemplateValueType(const TemplateValueType& type) {
  for (TemplateValueType& known : valueTypes())
    if (std::strcmp(known.name, type.name) == 0) {
      known = type;
      return;
    }
  valueTypes().push_back(type);
}

const TemplateValueType* findTemplateValueType(const char* name) {
  if (!name || !*name) return nullptr;
  for (const TemplateValueType& known : valueTypes())
    if (std::strcmp(known.name, name) == 0) return &known;
  return nullptr;
}

RandomDistribution distributionOf(const ConsoleValue& value) {
  return RandomDistribution(value.i, value.v[0], value.v[1], value.b);
}

void storeDistribution(const RandomDistribution& distribution, ConsoleValue& value) {
  value.i = distribution.kind;
  value.v[0] = distribution.first;
  value.v[1] = distribution.second;
  value.b = distribution.randomSign;
}

TemplatePropertyCommand::TemplatePropertyCommand(ConsoleCommandList& list, const char* name, uint32_t family,
                                                 const char* typeName, Access get, Access set)
    : ConsoleFunction(list, name, CKProperty, typeName, {typeName}, 0, 1, nullptr, nullptr, true),
      m_family(family),
      m_get(get),
      m_set(set) {}

TemplatePropertyCommand::TemplatePropertyCommand(ConsoleCommandList& list, const char* name, uint32_t family,
                                                 const char* returnType,
                                                 std::initializer_list<const char*> argumentTypes, int minArguments,
                                                 int maxArguments, Access method)
    : ConsoleFunction(list, name, CKMethod, returnType, argumentTypes, minArguments, maxArguments, nullptr, nullptr,
                      true),
      m_family(family),
      m_method(method) {}

TemplatePropertyCommand::TemplatePropertyCommand(const char* name, uint32_t family, const char* typeName, Access get,
                                                 Access set)
    : TemplatePropertyCommand(templateCommandList(), name, family, typeName, get, set) {}

TemplatePropertyCommand::TemplatePropertyCommand(const char* name, uint32_t family, const char* returnType,
                                                 std::initializer_list<const char*> argumentTypes, int minArguments,
                                                 int maxArguments, Access method)
    : TemplatePropertyCommand(templateCommandList(), name, family, returnType, argumentTypes, minArguments,
                              maxArguments, method) {}

void TemplatePropertyCommand::setResultDistribution(const RandomDistribution& distribution) {
  // The result is written by the registered writer of the return type.
  storeDistribution(distribution, resultValue());
  resultValue().type = ConsoleValue::Vec4;
  setHasResult(true);
}

void TemplatePropertyCommand::execute() {
  setHasResult(false);
  IObjectTemplate* target = queryActiveTemplate(m_family);
  if (!target) return;
  if (m_method)
    m_method(*this, target);
  else if (argumentCount() == 0)
    read(target);
  else if (argumentCount() == 1)
    write(target);
}

void TemplatePropertyCommand::read(IObjectTemplate* target) {
  if (m_get) m_get(*this, target);
}

void TemplatePropertyCommand::write(IObjectTemplate* target) {
  if (m_set) m_set(*this, target);
}

void TemplatePropertyCommand::parseArgument(int index, const std::string& text) {
  const int i = index - 1;
  if (i < 0 || i >= c_maxConsoleArguments) return;
  const TemplateValueType* type = findTemplateValueType(getArgumentType(i));
  if (!type) {
    ConsoleFunction::parseArgument(index, text);
    return;
  }
  // A text that does not read leaves the slot as the previous call left it.
  if (type->read)
    type->read(text, argumentValue(i));
  else
    parseConsoleValue(type->storage, text, argumentValue(i));
}

void TemplatePropertyCommand::formatResult(std::string& out) {
  if (!hasResult()) return;
  const TemplateValueType* type = findTemplateValueType(getReturnType());
  if (type && type->write)
    type->write(resultValue(), out);
  else
    ConsoleFunction::formatResult(out);
}

}  // namespace orka::tes2::world
