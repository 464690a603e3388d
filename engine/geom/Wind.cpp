#include "engine/geom/Wind.h"

#include "engine/core/Hook.h"
namespace orka::tes2::geom {

namespace {
Hook<WindSource> s_windSource{"setWindSource"};
}

Vec3 getWind() { return s_windSource ? s_windSource() : Vec3(); }
void setWindSource(WindSource source) { s_windSource = source; }

}  // namespace orka::tes2::geom
