#pragma once
// The base event filter of menu files and the System's pointer object.
#include "glyx/EventRecord.h"
#include "glyx/Object.h"

namespace orka::glyx {

class Node;

class Event : public Object {
  ORKA_GLYX_CLASS(Event)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  // True when the filter takes every input index or the record's one.
  virtual bool matches(System& system, const EventRecord& event);
  uint8_t inputIndex = 0;
};

// Holds the cursor node and turns input calls into queued records.
class Pointer : public Object {
  ORKA_GLYX_CLASS(Pointer)
 public:
  ~Pointer() override;
  virtual bool paint(System& system);
  virtual bool update(System& system, float timeStep);
  virtual bool setPosition(System& system, float x, float y);
  virtual bool buttonPress(System& system, int button, int inputIndex, int repeatCount);
  virtual bool buttonRelease(System& system, int button, int inputIndex);
  virtual bool unicodePress(System& system, int character, int inputIndex, int repeatCount);
  virtual bool unicodeRelease(System& system, int character, int inputIndex);

  // Releases the current cursor node (an unnamed one is deleted) and keeps node.
  void setCursorNode(System& system, Node* node);
  Node* getCursorNode() const { return m_cursor; }
  bool visitOwned(System& system, FieldVisitor& visitor) override;

  float cursorWidth = 20;
  float cursorHeight = 20;

 private:
  Node* m_cursor = nullptr;
};

}  // namespace orka::glyx
