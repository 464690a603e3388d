#pragma once
// The process-wide registry beside the console dictionary: console type names
// of native types, and the method objects (by owner name) on whose active
// instance commands bound to property method objects run.
#include <cstdint>
#include <map>
#include <string>

namespace orka::tes2 {

class ConsoleCommand;

// What a console command may be bound to instead of its own action.
class MethodObject {
 public:
  static constexpr uint32_t c_propertyFlag = 1;

  virtual ~MethodObject() = default;
  virtual const std::string& call(std::string& result, const std::string* arguments,
                                  int32_t count, void* instance) = 0;
  virtual uint32_t getFlags() = 0;
  // Non-zero lets the call go ahead whatever the instance.
  virtual int32_t acceptsInstance(void* instance) = 0;
  virtual void* getActiveInstance(void* context) = 0;
  // Zero-terminated; the registry finds the owner's object under it.
  virtual const char* getOwnerName() = 0;
};

class ConsoleTypeRegistry {
 public:
  // Adds the key when new (keeping its first spelling), then sets its value.
  // consoleName must live for the whole run: it is kept, not copied.
  void registerTypeName(const char* nativeName, const char* consoleName);
  // The console type name registered for nativeName, or null.
  const char* findTypeName(const char* nativeName) const;
  // Not owned. Nothing in the program registers one; tests do.
  void registerMethodObject(const char* ownerName, MethodObject* object);
  void unregisterMethodObject(const char* ownerName);
  // The whole name must match apart from letter case (A-Z only); null otherwise.
  MethodObject* findMethodObject(const char* ownerName) const;

 private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::map<std::string, const char*, NoCaseLess> m_typeNames;
  std::map<std::string, MethodObject*, NoCaseLess> m_methodObjects;
};

// Created before main, never destroyed.
extern ConsoleTypeRegistry* g_consoleTypeRegistry;

enum class BoundCall {
  NotBound,  // the command has no method object: invoke it the ordinary way
  Done,      // the method object ran; result holds its output
  Failed,    // refused; result holds the message
};

// The executor's step for a command that passed its checks.
BoundCall callBoundMethod(ConsoleCommand& command, std::string& result,
                          const std::string* arguments, int32_t count);

}  // namespace orka::tes2
