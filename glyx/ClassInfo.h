#pragma once
// Class information records: one static record per GUI class, kept in one
// global list ordered by short name, so objects can be created by class name.
#include <cstddef>

namespace orka::glyx {

class RuntimeObject;

class ClassInfo {
 public:
  // Registers the record: inserted after every record whose short name
  // compares less than or equal, so equal short names keep registration order.
  explicit ClassInfo(const char* fullName);
  virtual ~ClassInfo();  // only invalidates; records are never unlinked

  virtual ClassInfo* getParent() const { return nullptr; }
  virtual RuntimeObject* createInstance() const { return nullptr; }
  virtual const char* getDescription() const { return nullptr; }
  virtual void addInstance() { ++m_instances; }
  virtual void removeInstance() { --m_instances; }
  virtual int getInstanceCount() const { return m_instances; }
  virtual size_t getObjectSize() const { return 0; }

  const char* getFullName() const { return m_fullName; }
  const char* getShortName() const { return m_fullName + m_shortOffset; }
  ClassInfo* getNext() const { return m_next; }
  bool isValid() const { return m_valid; }

 private:
  ClassInfo* m_next = nullptr;
  const char* m_fullName;
  size_t m_shortOffset = 0;
  int m_instances = 0;
  bool m_valid = true;
};

ClassInfo* firstClass();
// Full name first, then the first record whose short name matches; exact case.
ClassInfo* findClass(const char* name);
// True when base is none, or base is cls or one of its ancestors.
bool isDerivedFrom(const ClassInfo* cls, const ClassInfo* base);

// The record of a class T derived from Base: creates T, reports sizeof(T).
template <class T, class Base>
class ClassRecord final : public ClassInfo {
 public:
  explicit ClassRecord(const char* fullName, const char* description = nullptr)
      : ClassInfo(fullName), m_description(description) {}
  ClassInfo* getParent() const override { return &Base::staticClassInfo(); }
  RuntimeObject* createInstance() const override { return new T(); }
  const char* getDescription() const override { return m_description; }
  size_t getObjectSize() const override { return sizeof(T); }

 private:
  const char* m_description;
};

}  // namespace orka::glyx

// Inside a class body: the static accessor and the two overrides.
#define ORKA_GLYX_CLASS(Name)                                                       \
 public:                                                                             \
  static ::orka::glyx::ClassInfo& staticClassInfo();                                 \
  ::orka::glyx::ClassInfo* getClassInfo() const override { return &staticClassInfo(); } \
  size_t getObjectSize() const override { return sizeof(Name); }

// In one source file: the record, registered at start-up at the latest.
#define ORKA_GLYX_DEFINE_CLASS_DESCRIBED(Name, Base, FullName, Description) \
  ::orka::glyx::ClassInfo& Name::staticClassInfo() {                          \
    static ::orka::glyx::ClassRecord<Name, Base> record(FullName, Description); \
    return record;                                                            \
  }                                                                           \
  [[maybe_unused]] static ::orka::glyx::ClassInfo& g_classInfoOf##Name = Name::staticClassInfo();

#define ORKA_GLYX_DEFINE_CLASS(Name, Base) \
  ORKA_GLYX_DEFINE_CLASS_DESCRIBED(Name, Base, "orka::glyx::" #Name, nullptr)
