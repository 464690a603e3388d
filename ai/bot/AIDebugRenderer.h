#pragma once
// The strategic AI's own debug drawing, fed by the AI main object after its
// debug views; draws nothing until the strategic AI lands.
#include "ai/bot/AISingleInstance.h"

namespace orka::tes2 {
class IRenderView;
}
namespace orka::tes2::world {
class IDebugTextSink;
}

namespace orka::ks::ai {

class AIDebugRenderer : public AISingleInstance<AIDebugRenderer> {
 public:
  AIDebugRenderer() : AISingleInstance<AIDebugRenderer>(this) {}
  virtual ~AIDebugRenderer() = default;
  virtual void setTextVisible(bool /*visible*/) {}
  virtual void update() {}
  virtual void draw() {}
  virtual void text(tes2::world::IDebugTextSink* /*sink*/, tes2::IRenderView* /*view*/) {}
  virtual void reset() {}
};

}  // namespace orka::ks::ai
