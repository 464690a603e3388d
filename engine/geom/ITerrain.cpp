#include "engine/geom/ITerrain.h"

namespace orka::tes2::geom {

ITerrain* gTerrain = nullptr;

}  // namespace orka::tes2::geom
