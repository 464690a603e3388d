#pragma once
// Small classes and helpers the GUI library tests share.
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "glyx/Node.h"
#include "glyx/OStream.h"
#include "glyx/Style.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::glyx::testing {

std::vector<uint8_t> hexBytes(const std::string& hex);

// A node with a field of every kind the round trips exercise.
class TextNode : public Node {
  ORKA_GLYX_CLASS(TextNode)
 public:
  ~TextNode() override;
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* data = nullptr;
  Style* style = nullptr;
  char* text = nullptr;
  char16_t* wide = nullptr;
  float size = 0;
};

// A data object with a text value.
class TextData : public Data {
  ORKA_GLYX_CLASS(TextData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setString(System&, const char* text) override;
  int getChar(System&, int position) override;
  ~TextData() override;
  char* value = nullptr;
  std::string received;  // the last text setString got
};

// Records the events it handles as "label:EventName".
class RecorderNode : public Node {
 public:
  RecorderNode(std::vector<std::string>* journal, std::string label, bool handles = true)
      : journal(journal), label(std::move(label)), handles(handles) {}
  bool handleEvent(System&, Area&, NodeState&, const EventRecord& event) override {
    journal->push_back(label + ":" + nameOfEventType(event.kind));
    return handles;
  }
  void link(Node* next) { m_next = next; }
  std::vector<std::string>* journal;
  std::string label;
  bool handles;
};

// The whole file that saveNamed writes for an object registered at path.
std::vector<uint8_t> saveToBytes(RecordingSystem& system, Object* object);

// The bytes of one record written through a "GlyxFile 2.0" body, or the old form.
std::vector<uint8_t> recordBytes(RecordingSystem& system, Object* object, bool tableForm);

}  // namespace orka::glyx::testing
