#pragma once
// The property commands of the console object ObjectTemplate, for the engine's
// template kinds and the game's alike: one command class parametrised by name,
// family, type names and accessors. A command is offered while the active
// template answers its family; several families may share a name and the one
// registered first wins.
//
// A kind registers its commands as static objects after the declaration
// ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess), in the
// command list its module registers at init:
//
//   TemplatePropertyCommand s_torque(list, "torque", CLSID_EngineTemplate, "float",
//       [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(engine(t)->torque); },
//       [](ConsoleFunction& c, IObjectTemplate* t) { engine(t)->torque = c.argFloat(0); });
//   TemplateFieldProperty<EngineTemplate, float> s_gearUp(list, "gearUp", CLSID_EngineTemplate,
//       "float", &EngineTemplate::gearUp);
//
// Type names beyond the console's own (enumerations, "RandomDistribution",
// "tes2::Vec3", a kind's own word types) are looked up in the template value
// types below when an argument is read or a result written, so their
// registration may come from any source file's static initialisation.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/Distributions.h"

namespace orka::tes2::world {

class IObjectTemplate;

// The active template seen as the family, or null.
IObjectTemplate* queryActiveTemplate(uint32_t family);

// The command list the engine template module registers.
ConsoleCommandList& templateCommandList();

// A value type of template commands: the console storage it lives in and how
// its text is read and written. A null reader or writer uses the console's own
// form of the storage type.
struct TemplateValueType {
  using Read = bool (*)(const std::string& text, ConsoleValue& value);  // false: value unchanged
  using Write = void (*)(const ConsoleValue& value, std::string& out);

  const char* name;
  ConsoleValue::Type storage;
  Read read;
  Write write;
};

// Files the type under its name (exact spelling); a later registration of the
// same name replaces the earlier one. The name must live for the whole run.
void registerTemplateValueType(const TemplateValueType& type);
// The registered type of that name, or null.
const TemplateValueType* findTemplateValueType(const char* name);

// Registers a value type from static initialisation.
struct TemplateValueTypeRegistration {
  explicit TemplateValueTypeRegistration(const TemplateValueType& type) { registerTemplateValueType(type); }
};

// A RandomDistribution in a console value: kind in i, the two numbers in v[0]
// and v[1], the sign flag in b.
RandomDistribution distributionOf(const ConsoleValue& value);
void storeDistribution(const RandomDistribution& distribution, ConsoleValue& value);

class TemplatePropertyCommand : public ConsoleFunction {
 public:
  using Access = void (*)(ConsoleFunction& call, IObjectTemplate* objectTemplate);

  // A property: read with no argument, set with one; typeName is both the
  // argument and the return type.
  TemplatePropertyCommand(ConsoleCommandList& list, const char* name, uint32_t family, const char* typeName,
                          Access get, Access set);
  // A method with its own argument types and range.
  TemplatePropertyCommand(ConsoleCommandList& list, const char* name, uint32_t family, const char* returnType,
                          std::initializer_list<const char*> argumentTypes, int minArguments, int maxArguments,
                          Access method);
  // The same, filed in the engine template module's list.
  TemplatePropertyCommand(const char* name, uint32_t family, const char* typeName, Access get, Access set);
  TemplatePropertyCommand(const char* name, uint32_t family, const char* returnType,
                          std::initializer_list<const char*> argumentTypes, int minArguments, int maxArguments,
                          Access method);

  uint32_t family() const { return m_family; }

  RandomDistribution argDistribution(int i) const { return distributionOf(argumentValue(i)); }
  void setResultDistribution(const RandomDistribution& distribution);
  // The same from an accessor, whose call is always a template command.
  static RandomDistribution argDistribution(const ConsoleFunction& call, int i) {
    return static_cast<const TemplatePropertyCommand&>(call).argDistribution(i);
  }
  static void setResultDistribution(ConsoleFunction& call, const RandomDistribution& distribution) {
    static_cast<TemplatePropertyCommand&>(call).setResultDistribution(distribution);
  }

 protected:
  bool checkActive() override { return queryActiveTemplate(m_family) != nullptr; }
  void execute() override;
  void formatResult(std::string& out) override;
  void parseArgument(int index, const std::string& text) override;

  // What a call does with the active template of the family; the defaults run
  // the accessors given at construction.
  virtual void read(IObjectTemplate* target);
  virtual void write(IObjectTemplate* target);

 private:
  uint32_t m_family;
  Access m_get = nullptr;
  Access m_set = nullptr;
  Access m_method = nullptr;
};

// The plain conversions between a field and the console storage of its type.
inline void loadValue(const ConsoleValue& v, int32_t& out) { out = v.i; }
inline void loadValue(const ConsoleValue& v, uint32_t& out) { out = v.u; }
inline void loadValue(const ConsoleValue& v, float& out) { out = v.f; }
inline void loadValue(const ConsoleValue& v, bool& out) { out = v.b; }
inline void loadValue(const ConsoleValue& v, Vec2& out) { out = {v.v[0], v.v[1]}; }
inline void loadValue(const ConsoleValue& v, Vec3& out) { out = {v.v[0], v.v[1], v.v[2]}; }
inline void loadValue(const ConsoleValue& v, RandomDistribution& out) { out = distributionOf(v); }
inline void storeResult(TemplatePropertyCommand& call, int32_t value) { call.setResultInt(value); }
inline void storeResult(TemplatePropertyCommand& call, uint32_t value) { call.setResultUInt(value); }
inline void storeResult(TemplatePropertyCommand& call, float value) { call.setResultFloat(value); }
inline void storeResult(TemplatePropertyCommand& call, bool value) { call.setResultBool(value); }
inline void storeResult(TemplatePropertyCommand& call, const Vec2& value) { call.setResultVec2(value); }
inline void storeResult(TemplatePropertyCommand& call, const Vec3& value) { call.setResultVec3(value); }
inline void storeResult(TemplatePropertyCommand& call, const std::string& value) { call.setResultText(value); }
inline void storeResult(TemplatePropertyCommand& call, const RandomDistribution& value) {
  call.setResultDistribution(value);
}

// A property bound to one field of the family's template class, which must
// derive from IObjectTemplate (the family's template is that class).
template <class Template, class Value>
class TemplateFieldProperty final : public TemplatePropertyCommand {
 public:
  TemplateFieldProperty(ConsoleCommandList& list, const char* name, uint32_t family, const char* typeName,
                        Value Template::*field)
      : TemplatePropertyCommand(list, name, family, typeName, nullptr, nullptr), m_field(field) {}

 protected:
  void read(IObjectTemplate* target) override { storeResult(*this, static_cast<Template*>(target)->*m_field); }
  void write(IObjectTemplate* target) override { loadArgument(static_cast<Template*>(target)->*m_field); }

 private:
  void loadArgument(std::string& out) { out = argText(0); }
  template <class T>
  void loadArgument(T& out) {
    loadValue(argumentValue(0), out);
  }

  Value Template::*m_field;
};

}  // namespace orka::tes2::world
