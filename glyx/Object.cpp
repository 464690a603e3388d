#include "glyx/Object.h"

#include "glyx/FieldVisitor.h"
#include "glyx/IStream.h"
#include "glyx/OStream.h"

namespace orka::glyx {
namespace {

// The root record: no parent, counts nothing, reports size 0.
class RuntimeObjectRecord final : public ClassInfo {
 public:
  RuntimeObjectRecord() : ClassInfo("RuntimeObject") {}
  RuntimeObject* createInstance() const override { return new RuntimeObject(); }
  void addInstance() override {}
  void removeInstance() override {}
};

}  // namespace

ClassInfo& RuntimeObject::staticClassInfo() {
  static RuntimeObjectRecord record;
  return record;
}
[[maybe_unused]] static ClassInfo& g_classInfoOfRuntimeObject = RuntimeObject::staticClassInfo();

void* RuntimeObject::operator new(size_t size) { return allocate(size); }
void RuntimeObject::operator delete(void* block) { deallocate(block); }

ORKA_GLYX_DEFINE_CLASS(Object, RuntimeObject)

bool Object::read(System& system, IStream& in) { return describe(system, in); }
bool Object::write(System& system, OStream& out) { return describe(system, out); }

Object* createByClassName(const char* name) {
  ClassInfo* cls = findClass(name);
  if (!cls || !isDerivedFrom(cls, &Object::staticClassInfo())) return nullptr;
  return static_cast<Object*>(cls->createInstance());
}

}  // namespace orka::glyx
