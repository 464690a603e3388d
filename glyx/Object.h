#pragma once
// The root of the persistent GUI classes. Every class visits its persistent
// fields in one `describe`; reading, writing and releasing all walk it.
#include <cstddef>

#include "glyx/ClassInfo.h"
#include "glyx/Memory.h"

namespace orka::glyx {

class System;
class FieldVisitor;
class IStream;
class OStream;

class RuntimeObject {
 public:
  RuntimeObject() = default;
  RuntimeObject(const RuntimeObject&) = delete;
  RuntimeObject& operator=(const RuntimeObject&) = delete;
  virtual ~RuntimeObject() = default;
  static ClassInfo& staticClassInfo();
  virtual ClassInfo* getClassInfo() const { return &staticClassInfo(); }
  virtual size_t getObjectSize() const { return sizeof(RuntimeObject); }
  virtual void deleteObject() { delete this; }
  // An owner stores the object: true = keep it.
  virtual bool acquire() { return true; }
  // An owner drops the object: true = the owner deletes it.
  virtual bool release() { return true; }

  static void* operator new(size_t size);
  static void operator delete(void* block);
};

class Object : public RuntimeObject {
  ORKA_GLYX_CLASS(Object)
 public:
  virtual const char* getName() const { return nullptr; }
  virtual bool setName(const char*) { return false; }
  // A registered object that answers true is referenced by its path alone.
  virtual bool isSavedByName() const { return false; }
  virtual bool isNamedNodeClass() const { return false; }
  virtual bool onCreate(System&) { return true; }
  virtual bool visitOwned(System& system, FieldVisitor& visitor) { return describe(system, visitor); }
  virtual bool describe(System&, FieldVisitor&) { return true; }
  virtual bool read(System& system, IStream& in);
  virtual bool write(System& system, OStream& out);
  virtual bool describeState(System& system, FieldVisitor& visitor) { return describe(system, visitor); }
};

// getName/setName of a class that keeps its own name.
#define ORKA_GLYX_NAMED()                                                          \
 public:                                                                           \
  const char* getName() const override { return m_name.get(); }                   \
  bool setName(const char* text) override {                                        \
    m_name.set(text);                                                              \
    return true;                                                                   \
  }                                                                                \
                                                                                   \
 private:                                                                          \
  ::orka::glyx::OwnedName m_name;                                                  \
                                                                                   \
 public:

// Creates an object of a class by name: none when the class is unknown or is
// not an Object.
Object* createByClassName(const char* name);

}  // namespace orka::glyx
