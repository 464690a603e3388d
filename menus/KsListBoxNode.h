#pragma once
// The list box nodes: a registered plain node kept for old menu files, and
// the node that shows a KsListBoxData with a frame, a selection highlight, a
// scrollbar and a tooltip, and turns pointer, keys and the wheel into changes
// of the list's selection and scroll position.
#include <deque>

#include "glyx/Node.h"
#include "glyx/Paint.h"

namespace orka::glyx {

class KsListBoxData;
class ListBoxData;
struct ListBoxCell;

class KsListBoxNode : public Node {
  ORKA_GLYX_CLASS(KsListBoxNode)
};

class KsNewListBoxNode : public KsListBoxNode {
  ORKA_GLYX_CLASS(KsNewListBoxNode)
 public:
  static constexpr float c_dragPollSeconds = 0.25f;
  static constexpr float c_doubleClickSeconds = 1.0f;
  static constexpr float c_tooltipSeconds = 1.0f;

  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex,
                     int repeatCount) override;
  bool onButtonRelease(System& system, Area& area, NodeState& state, int button, int inputIndex) override;
  bool onButtonReleaseOutside(System& system, Area& area, NodeState& state, int button, int inputIndex) override;
  bool onPreShow(System& system, Area& area, NodeState& state) override;

  void postCommand(int command) { commands.push_back(command); }
  KsListBoxData* list() const;

  // Persistent fields
  ListBoxData* listData = nullptr;
  FontHandle font = nullptr;
  Action* selectAction = nullptr;
  Action* focusAction = nullptr;
  SoundHandle stepSound = nullptr;
  SoundHandle selectSound = nullptr;
  SoundHandle failedSelectSound = nullptr;
  float rowHeight = 12;
  bool isSelectable = true;
  bool border = true;
  float background[4] = {0, 0, 0, 0};
  float scrollbarWidth = 4;
  float frame[4] = {1, 1, 1, 0};
  float selectColor[4] = {0, 0.1875f, 0.539f, 0.8f};
  bool showTooltip = false;
  float scrollbarOffset = 4;

  // Run-time state
  int top = 0;
  int entryCount = 0;
  int drawnCount = 0;
  float scrollbarInset = 25;
  float thumbY = 0, thumbHeight = 0;
  float lastPointerY = 0;
  float clock = 0;
  float pressTime = 0, lastReleaseTime = 0;
  int pressedEntry = -1;
  bool dragging = false;
  float dragPoll = 0;
  std::deque<int> commands;
  float areaWidth = 0;
  bool enterArmed = false;
  bool pressLatch = false;
  float hoverTime = 0, hoverX = 0, hoverY = 0;
  bool hovering = false;
  int hoveredEntry = 0, hoveredRow = 0;
  FontHandle underlayFont = nullptr;
  FontHandle overlayFont = nullptr;
  bool scrollPending = false;

 private:
  void runCommand(System& system, Area& area, NodeState& state, int command);
  void selectPrevious(KsListBoxData& data);
  void selectNext(System& system, KsListBoxData& data, const Area& area);
  void pageUp();
  void pageDown(System& system, KsListBoxData& data);
  void execute(System& system, Action* action, Area& area, NodeState& state);
  void dragStep(System& system, KsListBoxData& data, const Area& area, float timeStep);
  void hoverStep(System& system, KsListBoxData& data, const Area& area, float timeStep);
  bool finishPress(System& system, Area& area, NodeState& state, int button, bool inside);
  // The width a text cell of row r may take before it is cut.
  float columnWidth(const KsListBoxData& data, int row) const;
  void quad(System& system, const PaintState& paint, const Area* clip, float x0, float y0, float x1, float y1,
            float z, const float rgba[4], PictureHandle picture = nullptr);
  void drawText(System& system, KsListBoxData& data, const ListBoxCell& cell, int entry, float pen, float baseline,
                float z, float scale, float limit, const Area* clip, const PaintState& paint);
  void drawTooltip(System& system, KsListBoxData& data, const Area& area, const Area* clip, const PaintState& paint);
};

}  // namespace orka::glyx
