#pragma once
// GUI classes that menu files use with the GUI system on the engine renderer:
// two effects, a picture node named by data, a culling node, a scaling node,
// a vertical node list and a data object holding a localised text by number.
#include <string>

#include "glyx/Effect.h"
#include "glyx/LayoutNodes.h"
#include "glyx/ObjectList.h"
#include "glyx/StringData.h"
#include "glyx/System.h"

namespace orka::glyx {

// Recolours all four corners from data ("Red", "Green", "Blue", "Alpha"; 1 when missing).
class VariableColorEffect : public Effect {
  ORKA_GLYX_CLASS(VariableColorEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                const PaintState* link) override;
  bool drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link) override;
  Data* red = nullptr;
  Data* green = nullptr;
  Data* blue = nullptr;
  Data* alpha = nullptr;

 private:
  void recolour(System& system, QuadRecord& record);
};

// Swallows what is drawn while its effect level is exactly 0.
class HideDisableEffect : public Effect {
  ORKA_GLYX_CLASS(HideDisableEffect)
 public:
  bool drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                const PaintState* link) override;
  bool drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link) override;
};

// A picture node whose picture name is the texts of three data joined.
class VariablePictureNode : public PictureNode {
  ORKA_GLYX_CLASS(VariablePictureNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* firstPart = nullptr;
  Data* middlePart = nullptr;
  Data* lastPart = nullptr;
};

// Paints nothing of its chain while "Variable" and "Data" differ.
class CullVariableNode : public Node {
  ORKA_GLYX_CLASS(CullVariableNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  Data* variable = nullptr;
  Data* data = nullptr;
};

// Scales the width and height of the area the rest of its chain receives.
class ScaleNode : public Node {
  ORKA_GLYX_CLASS(ScaleNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  intptr_t forEachLink(System& system, NodeState& state, Area& area, Walker& walker) override;
  void paintChain(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool updateChain(System& system, NodeState& state, Area& area, float timeStep) override;
  Data* widthScale = nullptr;
  Data* heightScale = nullptr;

 private:
  Area scaled(System& system, const Area& area);
};

// Nodes stacked downwards, one of them current, moved by Upwards and Downwards;
// Select presses the entry under the pointer (the current one when the pointer
// is outside the list), Enter the current one, so a list works by keyboard and
// by mouse alike. An entry that is a CullNode stands in the list only while it
// shows: hidden, it takes no row and never becomes current, and a press of it
// reaches the nodes after the cull.
class NodeListNode : public Node {
  ORKA_GLYX_CLASS(NodeListNode)
 public:
  NodeListNode();
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex,
                     int repeatCount) override;
  // Makes the first entry shown current and lets the keys lead again, for a
  // list that opens anew (none shown: the current entry stays).
  void focusFirst(System& system);
  ObjectList nodeList;
  Data* index = nullptr;
  float itemHeight = 15;
  SoundHandle selectSound = nullptr;
  SoundHandle upDownSound = nullptr;

 private:
  // The entry whose row holds the pointer, none outside the list.
  ObjectList::Position entryUnderPointer(System& system, const Area& area);
  // The nearest shown entry from `at` on, going forwards or backwards; none past the end.
  ObjectList::Position shownFrom(System& system, ObjectList::Position at, bool forwards);
  // The entry painted as the focused one: the one under the pointer once the
  // pointer has moved onto the list (until Up or Down is pressed), else the
  // current one. The current entry stays what the keys made it.
  ObjectList::Position highlighted(System& system, const Area& area);
  // Where the pointer was at the last update (none before the first).
  Point m_pointerSeen{};
  bool m_pointerKnown = false;
  bool m_pointerLeads = false;
};

// A text chosen by number from the GUI system's localised strings.
class LocaleStringData : public StringData {
  ORKA_GLYX_CLASS(LocaleStringData)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool setFloat(System& system, float value) override;
  bool setString(System& system, const char* text) override;
  float getFloat(System& system) override;
  int getChar(System& system, int position) override;
  virtual void refresh() { textFetched = false; }
  int32_t number = 0;
  std::u16string text;
  bool textFetched = false;
};

}  // namespace orka::glyx
