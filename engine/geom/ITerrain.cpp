#include "engine/geom/ITerrain.h"

#include "engine/core/ClassManager.h"

namespace orka::tes2::geom {

ITerrain* gTerrain = nullptr;

ITerrain* setTerrain(ITerrain* terrain) {
  if (gTerrain) gTerrain->release();
  gTerrain = nullptr;
  if (!terrain && g_classManager)
    terrain = static_cast<ITerrain*>(
        g_classManager->createInstance(CLSID_NullTerrain, IID_ITerrain, nullptr));
  gTerrain = terrain;
  return gTerrain;
}

}  // namespace orka::tes2::geom
