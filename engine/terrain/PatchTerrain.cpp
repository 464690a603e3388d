#include "engine/terrain/PatchTerrain.h"

#include <locale>
#include <sstream>

#include "engine/io/IStream.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/terrain/PatchTerrainGeometry.h"

namespace orka::tes2::geom {

namespace {
PatchTerrainGeometry* s_current = nullptr;
}

PatchTerrain::PatchTerrain() {
  materialMap = "materialmap";
  texOffsetX = texOffsetY = 4;
  waterTexName = "Texture/Water";
}

PatchTerrain::~PatchTerrain() {
  // Terrain objects hold their template, so none of ours can be current here.
  if (m_builder) m_builder->release();
}

IBase* PatchTerrain::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IGeometryTemplate || iid == IID_ITerrainTemplate)
    return static_cast<ITerrainTemplate*>(this);
  if (iid == IID_IScriptWriter) return static_cast<IScriptWriter*>(this);
  return nullptr;
}

PatchTerrainGeometry* PatchTerrain::currentPatchTerrain() { return s_current; }

void PatchTerrain::forgetPatchTerrain(PatchTerrainGeometry* terrain) {
  if (s_current == terrain) s_current = nullptr;
}

void PatchTerrain::setWaterTimeStep(float seconds) {
  PatchTerrain* owner = s_current ? s_current->getOwner() : nullptr;
  if (IPatchSubShaderBuilder* builder = owner ? owner->getBuilder() : nullptr) builder->setTimeStep(seconds);
}

IGeometry* PatchTerrain::createGeometry() {
  auto* terrain = new PatchTerrainGeometry(this);
  const int atiClass = getAtiChipClass();
  cullBackFaces = !(atiClass >= 1 && atiClass <= 3);
  if (!terrain->load()) {
    terrain->release();
    return nullptr;
  }
  s_current = terrain;
  ISubShaderBuilder* found = gShaderManager ? gShaderManager->getSubShaderBuilder("PatchTerrain") : nullptr;
  auto* builder = found ? static_cast<IPatchSubShaderBuilder*>(found->queryInterface(IID_IPatchSubShaderBuilder))
                        : nullptr;
  if (builder) builder->addRef();
  if (m_builder) m_builder->release();
  m_builder = builder;
  return static_cast<ITerrainGeometryView*>(terrain);
}

std::string PatchTerrain::scriptText() {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s << "GeometryTemplate.create PatchTerrain " << m_name << "\n"
    << "GeometryTemplate.file " << file << "\n"
    << "GeometryTemplate.materialMap " << materialMap << "\n"
    << "GeometryTemplate.materialSize " << materialSize << "\n"
    << "GeometryTemplate.texBaseName " << texBaseName << "\n"
    << "GeometryTemplate.detailTexName " << detailTexName << "\n"
    << "GeometryTemplate.detailTexScale " << detailTexScale << "\n"
    << "GeometryTemplate.texOffsetX " << texOffsetX << "\n"
    << "GeometryTemplate.texOffsetY " << texOffsetY << "\n"
    << "GeometryTemplate.targetTriCount " << targetTriCount << "\n"
    << "GeometryTemplate.worldSize " << worldSize << "\n"
    << "GeometryTemplate.yScale " << yScale << "\n"
    << "GeometryTemplate.waterLevel " << waterLevel << "\n"
    << "GeometryTemplate.waveHeight " << waveHeight << "\n"
    << "GeometryTemplate.waterTexName " << waterTexName << "\n"
    << "GeometryTemplate.waterTexScale " << waterTexScale.x << "/" << waterTexScale.y << "/" << waterTexScale.z
    << "\n"
    << "GeometryTemplate.seaFloorLevel " << seaFloorLevel << "\n";
  return s.str();
}

bool PatchTerrain::writeScript(io::IBasicStream* out) {
  if (!out) return false;
  const std::string text = scriptText();
  return out->write(text.data(), uint32_t(text.size())) == text.size();
}

}  // namespace orka::tes2::geom
