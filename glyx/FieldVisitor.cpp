#include "glyx/FieldVisitor.h"

#include "glyx/Data.h"
#include "glyx/Effect.h"
#include "glyx/Event.h"
#include "glyx/Node.h"
#include "glyx/Style.h"
#include "glyx/Tree.h"

namespace orka::glyx {
namespace {

// A typed reference goes through visitObject; the visitors store only objects
// of the expected class there, so the cast back holds.
template <class T>
bool visitTyped(FieldVisitor& visitor, System& system, T** field, const char* caption, ClassInfo* expected) {
  Object* object = *field;
  bool result = visitor.visitObject(system, &object, caption, expected ? expected : &T::staticClassInfo());
  *field = static_cast<T*>(object);
  return result;
}

}  // namespace

bool FieldVisitor::visitEvent(System& s, Event** f, const char* c, ClassInfo* e) { return visitTyped(*this, s, f, c, e); }
bool FieldVisitor::visitAction(System& s, Action** f, const char* c, ClassInfo* e) { return visitTyped(*this, s, f, c, e); }
bool FieldVisitor::visitData(System& s, Data** f, const char* c, ClassInfo* e) { return visitTyped(*this, s, f, c, e); }
bool FieldVisitor::visitEffect(System& s, Effect** f, const char* c, ClassInfo* e) { return visitTyped(*this, s, f, c, e); }
bool FieldVisitor::visitFunction(System& s, Function** f, const char* c, ClassInfo* e) {
  return visitTyped(*this, s, f, c, e);
}
bool FieldVisitor::visitNode(System& s, Node** f, const char* c, ClassInfo* e) { return visitTyped(*this, s, f, c, e); }
bool FieldVisitor::visitStyle(System& s, Style** f, const char* c, ClassInfo* e) { return visitTyped(*this, s, f, c, e); }
bool FieldVisitor::visitTree(System& s, Tree** f, const char* c, ClassInfo* e) { return visitTyped(*this, s, f, c, e); }
bool FieldVisitor::visitChildNode(System& s, Node** f, const char* c) { return visitNode(s, f, c); }
bool FieldVisitor::visitNextNode(System& s, Node** f, const char* c) { return visitNode(s, f, c); }

}  // namespace orka::glyx
