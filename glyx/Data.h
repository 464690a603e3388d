#pragma once
// Named values that nodes show and actions change, named operations the host
// registers, and what a node does when an event reaches it.
#include "glyx/EventRecord.h"
#include "glyx/Object.h"

namespace orka::glyx {

struct Area;
struct NodeState;

class Data : public Object {
  ORKA_GLYX_CLASS(Data)
  ORKA_GLYX_NAMED()
 public:
  Data() = default;
  explicit Data(const char* name) { m_name.set(name); }

  virtual bool setFloatAt(System& system, int element, float value);
  virtual bool setWstringAt(System& system, int element, const char16_t* text);
  virtual bool setStringAt(System& system, int element, const char* text);
  virtual bool setFloat(System&, float) { return true; }
  // Narrows to the low bytes, at most 511 characters, and passes it to setString.
  virtual bool setWstring(System& system, const char16_t* text);
  virtual bool setString(System&, const char*) { return true; }
  virtual float getFloatAt(System& system, int) { return getFloat(system); }
  virtual float getFloat(System&) { return 0; }
  virtual int getCharAt(System& system, int, int position) { return getChar(system, position); }
  // The character at position of the value's text form; 0 at and past its end.
  virtual int getChar(System&, int) { return 0; }
  virtual int getElementCount(System&) { return 1; }
  virtual Data* getElement(int element) { return element == 0 ? this : nullptr; }

  // Copies the text form: its length when it fits, else size with the last
  // stored character replaced by 0. size is at least 1.
  int getText(System& system, char* buffer, int size);
  int getWideText(System& system, char16_t* buffer, int size);
  int getTextLength(System& system);

  static constexpr int c_narrowBufferSize = 512;
};

class Function : public Object {
  ORKA_GLYX_CLASS(Function)
  ORKA_GLYX_NAMED()
 public:
  Function() = default;
  explicit Function(const char* name) { m_name.set(name); }
  virtual bool call(System& system);
};

class Action : public Object {
  ORKA_GLYX_CLASS(Action)
 public:
  virtual bool execute(System&, Area&, NodeState&, const EventRecord&) { return false; }
};

}  // namespace orka::glyx
