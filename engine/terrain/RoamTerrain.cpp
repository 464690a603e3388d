#include "engine/terrain/RoamTerrain.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "engine/geom/GeomLog.h"
#include "engine/io/IStream.h"
#include "engine/terrain/RoamTerrainGeometry.h"

namespace orka::tes2::geom {

RoamTerrain::RoamTerrain() {
  materialMap = "material.map";
  transform.setIdentity();
}

IBase* RoamTerrain::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IGeometryTemplate || iid == IID_ITerrainTemplate)
    return static_cast<ITerrainTemplate*>(this);
  if (iid == IID_IScriptWriter) return static_cast<IScriptWriter*>(this);
  return nullptr;
}

void RoamTerrain::setWorldSize(float v) {
  // Values no 32-bit integer holds end at its nearest end (NaN at 0).
  const double t = std::trunc(double(v));
  worldSize = t == t ? int32_t(std::clamp(t, -2147483648.0, 2147483647.0)) : 0;
}

IGeometry* RoamTerrain::createGeometry() {
  auto* terrain = new RoamTerrainGeometry(this);
  m_created.push_back(terrain);
  if (!terrain->isLoaded()) {
    ORKA_GEOM_ERROR << "RoamTerrain " << m_name << ": the terrain \"" << file << "\" could not be loaded";
    terrain->release();
    return nullptr;
  }
  return static_cast<ITerrainGeometryView*>(terrain);
}

void RoamTerrain::forgetTerrain(RoamTerrainGeometry* terrain) {
  m_created.erase(std::remove(m_created.begin(), m_created.end(), terrain), m_created.end());
}

std::string RoamTerrain::scriptText() {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s << "GeometryTemplate.create RoamTerrain " << m_name << "\n"
    << "GeometryTemplate.file " << file << "\n"
    << "GeometryTemplate.targetTriCount " << targetTriCount << "\n";
  return s.str();
}

bool RoamTerrain::writeScript(io::IBasicStream* out) {
  if (!out) return false;
  const std::string text = scriptText();
  return out->write(text.data(), uint32_t(text.size())) == text.size();
}

}  // namespace orka::tes2::geom
