#include "engine/geom/Wind.h"

namespace orka::tes2::geom {

namespace {
WindSource s_windSource = nullptr;
}

Vec3 getWind() { return s_windSource ? s_windSource() : Vec3(); }
void setWindSource(WindSource source) { s_windSource = source; }

}  // namespace orka::tes2::geom
