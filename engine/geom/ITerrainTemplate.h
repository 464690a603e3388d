#pragma once
// What both terrain templates answer besides their geometry template table;
// the terrain templates add their property accessors behind these.
#include "engine/geom/IGeometryTemplate.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_ITerrainTemplate = 0x5a64ab1e;

class ITerrainTemplate : public IGeometryTemplate {};

}  // namespace orka::tes2::geom
