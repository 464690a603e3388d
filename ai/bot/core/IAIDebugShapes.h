#pragma once
// Debug drawing that any part of the AI records: lines, points, polylines and
// texts with a colour (0xAARRGGBB) and a lifetime in AI seconds. The one
// recorder is reached through IAIDebugShapes::instance() (null while no AI
// main object exists) and draws what it holds while AI debug drawing is on.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/bot/core/AISingleInstance.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IAIDebugShapes : public AISingleInstance<IAIDebugShapes> {
 public:
  virtual ~IAIDebugShapes() = default;
  virtual void addLine(const tes2::Vec3& from, const tes2::Vec3& to, uint32_t colour, float lifetime) = 0;
  virtual void addPoint(const tes2::Vec3& position, uint32_t colour, float size, float lifetime) = 0;
  // A polyline of lifetime 0 stays until the recorder is cleared.
  virtual void addPolyline(const std::vector<tes2::Vec3>& points, uint32_t colour, float width, float lifetime) = 0;
  virtual void addText(const tes2::Vec3& position, const std::string& text, uint32_t colour, float lifetime) = 0;
  virtual void clear() = 0;

 protected:
  IAIDebugShapes() : AISingleInstance<IAIDebugShapes>(this) {}
};

}  // namespace orka::ks::ai
