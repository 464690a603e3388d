// The Terrain commands of the current terrain's template: the detail texture
// and the water layers' scales. Every command resolves its target on each call.
#include "engine/core/ConsoleCommand.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/ITerrainTemplate.h"
#include "engine/terrain/ITerrainGeometryView.h"

namespace orka::tes2::geom {

namespace {

ITerrainTemplate* currentTemplate() {
  auto* view = gTerrain ? static_cast<IGeometry*>(gTerrain->queryInterface(IID_IGeometry)) : nullptr;
  IGeometryTemplate* owner = view ? view->getTemplate() : nullptr;
  return owner ? static_cast<ITerrainTemplate*>(owner->queryInterface(IID_ITerrainTemplate)) : nullptr;
}

bool hasTemplate() { return currentTemplate() != nullptr; }

ConsoleObject s_terrainObject("Terrain", c_fullAccess);
ConsoleFunction s_detailTexName(
    getModuleCommandList("roamterrain"), "detailTexName", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(currentTemplate()->getDetailTexName()); },
    [](ConsoleFunction& c) { currentTemplate()->setDetailTexName(c.argText(0)); }, hasTemplate);
ConsoleFunction s_detailTexScale(
    getModuleCommandList("roamterrain"), "detailTexScale", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(currentTemplate()->getDetailTexScale()); },
    [](ConsoleFunction& c) { currentTemplate()->setDetailTexScale(c.argFloat(0)); }, hasTemplate);
ConsoleFunction s_waterTexScale(
    getModuleCommandList("roamterrain"), "waterTexScale", CKProperty, "Vec3",
    [](ConsoleFunction& c) { c.setResultVec3(currentTemplate()->getWaterTexScale()); },
    [](ConsoleFunction& c) { currentTemplate()->setWaterTexScale(c.argVec3(0)); }, hasTemplate);

}  // namespace

}  // namespace orka::tes2::geom
