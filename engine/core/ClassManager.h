#pragma once
// The process-wide class registry: modules hand it their class and singleton
// lists, default classes are bound to interface ids, and it creates the named
// singletons into the global pointers the rest of the code reads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"

namespace orka::tes2 {

constexpr InterfaceId IID_IModule = 40003;
constexpr InterfaceId IID_IModuleAlt = 40000;
constexpr InterfaceId IID_IClassManager = 40004;

// (interface id, outer object) -> the new object seen through the interface, or null.
using ClassFactory = IBase* (*)(InterfaceId iid, IBase* outer);

struct ClassEntry {
  ClassId classId;
  const char* classIdString;
  ClassFactory factory;
};

struct SingletonEntry {
  std::string name;
  IBase** target;  // the global pointer that receives the object
  InterfaceId iid;
  ClassId defaultClassId;
};

// A hook's stored pointer as a singleton entry's target; the registry writes
// the object there as the interface it asked for, which derives from IBase alone.
template <class I>
IBase** singletonSlot(Hook<I*>& hook) {
  return reinterpret_cast<IBase**>(hook.slot());
}

class IModule : public IBase {
 public:
  virtual void getClassList(std::vector<ClassEntry>& list) = 0;
  virtual void getSingletonList(std::vector<SingletonEntry>& list) = 0;
  virtual bool init() = 0;
  virtual bool shutdown() = 0;
};

class IClassManager : public IBase {
 public:
  virtual void registerModule(IModule* module) = 0;
  virtual void unregisterModule(IModule* module) = 0;
  virtual void setDefaultClass(InterfaceId iid, ClassId classId) = 0;
  virtual bool getDefaultClass(InterfaceId iid, ClassId& classId) = 0;
  virtual bool getClassName(ClassId classId, std::string& name) = 0;
  virtual bool getClassId(const std::string& name, ClassId& classId) = 0;
  virtual IBase* createInstanceByName(const std::string& name, InterfaceId iid, IBase* outer) = 0;
  virtual IBase* createInstance(ClassId classId, InterfaceId iid, IBase* outer) = 0;
  virtual IBase* createDefault(InterfaceId iid, IBase* outer) = 0;
  virtual bool setSingletonClass(const std::string& name, ClassId classId) = 0;
  virtual bool reserved(void* a, void* b) = 0;
  virtual void createAllSingletons() = 0;
};

// Filled by a static initialiser before main; never released.
extern Hook<IClassManager*> g_classManager;

// A fresh registry with no modules, for tests that need isolation.
IClassManager* createClassManager();

// The factory every class uses: refuses aggregation, builds one object, asks it
// for the interface and destroys it again when the answer is null.
template <class T>
IBase* createObject(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  T* object = new T();
  IBase* answer = object->queryInterface(iid);
  if (!answer) {
    object->release();
    return nullptr;
  }
  return answer;
}

}  // namespace orka::tes2
