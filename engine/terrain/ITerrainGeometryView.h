#pragma once
// The draw face of a terrain's geometry (the display asks the terrain for it).
#include <cstdint>

#include "engine/geom/IGeometryTemplate.h"

namespace orka::tes2 {
class IRenderView;
}

namespace orka::tes2::geom {

class ITerrainGeometryView : public IGeometry {
 public:
  virtual void render(IRenderView* view, bool geometryOnly) = 0;
  virtual int32_t getLodCount() = 0;
  virtual float negate(float value) = 0;
  virtual void setUserData(void* first, void* second) = 0;
};

}  // namespace orka::tes2::geom
