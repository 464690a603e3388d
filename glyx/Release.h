#pragma once
// Creating objects into references and the release walk. A named target is
// shared (the System's registry owns it); an unnamed one belongs to the one
// reference that holds it.
#include <unordered_set>

#include "glyx/FieldVisitor.h"

namespace orka::glyx {

class Object;

// Deletes an object whose `release` agrees, counting its class down; false when refused.
bool disposeObject(Object* object);

// Replaces the object in slot by a new instance of cls; true only when one was
// created, kept and accepted its creation.
bool createInto(System& system, Object** slot, ClassInfo* cls);

// Shallow release: the slot is empty afterwards; unnamed targets are released
// with what they own.
bool releaseReference(System& system, Object** slot);

// Deep release: named targets keep their place but lose what they own.
bool releaseDeep(System& system, Object** slot);

// The release visitor: every visit but references and lists does nothing.
class ReleaseVisitor final : public FieldVisitor {
 public:
  explicit ReleaseVisitor(bool deep) : m_deep(deep) {}
  bool visitUbyte(uint8_t*, const char*) override { return true; }
  bool visitByte(int8_t*, const char*) override { return true; }
  bool visitUshort(uint16_t*, const char*) override { return true; }
  bool visitShort(int16_t*, const char*) override { return true; }
  bool visitUlong(uint32_t*, const char*) override { return true; }
  bool visitLong(int32_t*, const char*) override { return true; }
  bool visitFloat(float*, const char*) override { return true; }
  bool visitBool(bool*, const char*) override { return true; }
  bool visitInt(int32_t*, const char*) override { return true; }
  bool visitString(char**, const char*) override { return true; }
  bool visitWstring(char16_t**, const char*) override { return true; }
  bool visitWchar(char16_t*, const char*) override { return true; }
  bool visitPicture(System&, PictureHandle*, const char*) override { return true; }
  bool visitFont(System&, FontHandle*, const char*) override { return true; }
  bool visitSound(System&, SoundHandle*, const char*) override { return true; }
  bool visitList(System& system, ListField* list, const char* caption) override;
  bool visitEnum(int32_t*, NameOfValue, NameOfValue, const char*) override { return true; }
  bool visitObject(System& system, Object** field, const char* caption, ClassInfo* expected) override;

  // Deep form: what a named object owns, each named object walked once, so
  // named objects that refer to each other end the walk.
  bool releaseOwned(System& system, Object* object);

 private:
  bool m_deep;
  std::unordered_set<Object*> m_walked;
};

}  // namespace orka::glyx
