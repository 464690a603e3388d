#pragma once
// Effects that clip, choose blend factors, combine two effects or slide the drawing.
#include <functional>

#include "glyx/Data.h"
#include "glyx/Effect.h"
#include "glyx/Node.h"

namespace orka::glyx {

// An effect that changes the record around handing it on; `pass` hands it on
// from the link given.
class WrappingEffect : public Effect {
 public:
  using Pass = std::function<bool(const PaintState* start)>;
  bool drawText(System& system, int character, FontHandle font, int index, QuadRecord& record,
                const PaintState* link) override;
  bool drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link) override;

 protected:
  virtual bool wrap(System& system, QuadRecord& record, const PaintState* link, const Pass& pass) = 0;
  static const PaintState* outerOf(const PaintState* link) { return link ? link->outer : nullptr; }
  static float levelOf(const PaintState* link) { return link ? link->effectLevel : 1; }
  // Hands on with the record clipped to `clip`; the previous clip comes back.
  static bool passClipped(QuadRecord& record, const Area& clip, const PaintState* link, const Pass& pass);
};

class ClipEffect : public WrappingEffect {
  ORKA_GLYX_CLASS(ClipEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Area area{0, 0, 0, 0, 0};

 protected:
  bool wrap(System& system, QuadRecord& record, const PaintState* link, const Pass& pass) override;
};

class MoveClipEffect : public ClipEffect {
  ORKA_GLYX_CLASS(MoveClipEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float moveLength = 0;
  float moveDirection = 0;

 protected:
  bool wrap(System& system, QuadRecord& record, const PaintState* link, const Pass& pass) override;
};

// The record keeps the factors after the drawing.
class BlendFuncEffect : public WrappingEffect {
  ORKA_GLYX_CLASS(BlendFuncEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  int32_t sourceBlend = 7;
  int32_t destinationBlend = 8;

 protected:
  bool wrap(System& system, QuadRecord& record, const PaintState* link, const Pass& pass) override;
};

// "Effect 2" acts first, then "Effect 1", then the links outside, at this link's level.
class SplitEffect : public WrappingEffect {
  ORKA_GLYX_CLASS(SplitEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, float time) override;
  Effect* effect1 = nullptr;
  Effect* effect2 = nullptr;

 protected:
  bool wrap(System& system, QuadRecord& record, const PaintState* link, const Pass& pass) override;
};

// Slides corners and clip by (1 - level) x length along the direction; the corners stay moved.
class MoveEffect : public WrappingEffect {
  ORKA_GLYX_CLASS(MoveEffect)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  Data* moveLength = nullptr;
  Data* moveDirection = nullptr;

 protected:
  bool wrap(System& system, QuadRecord& record, const PaintState* link, const Pass& pass) override;
  virtual float easedLevel(float level) const { return level; }
};

class SinMoveEffect : public MoveEffect {
  ORKA_GLYX_CLASS(SinMoveEffect)
 protected:
  float easedLevel(float level) const override;
};

}  // namespace orka::glyx
