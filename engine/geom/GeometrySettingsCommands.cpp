// The tree renderer's settings, the Object geometry commands, and the
// process-wide switches of the mesh code (ParticleSystem, StandardMesh,
// Renderer). Targets are looked up on every call.
#include "engine/core/ConsoleCommand.h"
#include "engine/geom/GeometryTemplateCommands.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/SimpleGeom.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2::geom {

float g_cullFactorScale = 1.0f;

namespace {

ConsoleCommandList& commands() { return getModuleCommandList("geom"); }

IBase* geometryFacet(InterfaceId iid) {
  IGeometry* geometry = activeGeometry();
  return geometry ? geometry->queryInterface(iid) : nullptr;
}

// The geometry classes answer their own ids with their primary table.
TreeMeshGeometry* activeTree() {
  return static_cast<TreeMeshGeometry*>(static_cast<IGeometry*>(geometryFacet(IID_ITreeGeometry)));
}
SimpleGeom* activeSimple() { return static_cast<SimpleGeom*>(static_cast<IGeometry*>(geometryFacet(IID_ISimpleGeom))); }
StandardMeshGeometry* activeMesh() {
  return static_cast<StandardMeshGeometry*>(static_cast<IGeometry*>(geometryFacet(IID_IStandardMeshGeometry)));
}
IScalable* activeScalable() { return static_cast<IScalable*>(geometryFacet(IID_IScalable)); }

bool treeActive() { return activeTree() != nullptr; }
bool simpleActive() { return activeSimple() != nullptr; }
bool meshActive() { return activeMesh() != nullptr; }
bool scalableActive() { return activeScalable() != nullptr; }
bool rendererActive() { return treeRenderer() != nullptr; }
bool meshRendererActive() { return standardMeshRenderer() != nullptr; }

IStandardMeshSubShaderBuilder* meshBuilder() {
  ISubShaderBuilder* builder = gShaderManager ? gShaderManager->getSubShaderBuilder("StandardMesh") : nullptr;
  return builder ? static_cast<IStandardMeshSubShaderBuilder*>(builder->queryInterface(IID_IStandardMeshSubShaderBuilder))
                 : nullptr;
}
bool builderActive() { return meshBuilder() != nullptr; }

#define ORKA_RENDERER_PROPERTY(name, type, get, set, getter, setter)                                         \
  ConsoleFunction s_renderer_##name(                                                                         \
      commands(), #name, CKProperty, type, [](ConsoleFunction& c) { c.get(treeRenderer()->getter()); },      \
      [](ConsoleFunction& c) { treeRenderer()->setter(c.set(0)); }, rendererActive, true)

ConsoleObject s_treeRendererObject("treeRenderer", c_fullAccess);
ORKA_RENDERER_PROPERTY(enable, "bool", setResultBool, argBool, getEnable, setEnable);
ORKA_RENDERER_PROPERTY(spritesEnable, "bool", setResultBool, argBool, getSpritesEnable, setSpritesEnable);
ORKA_RENDERER_PROPERTY(swayEnable, "bool", setResultBool, argBool, getSwayEnable, setSwayEnable);
ORKA_RENDERER_PROPERTY(billboardDistanceScale, "float", setResultFloat, argFloat, getBillboardDistanceScale,
                       setBillboardDistanceScale);
ORKA_RENDERER_PROPERTY(billboardFadeScale, "float", setResultFloat, argFloat, getBillboardFadeScale,
                       setBillboardFadeScale);
ORKA_RENDERER_PROPERTY(billboardPath, "std::string", setResultText, argText, getBillboardPath, setBillboardPath);
ORKA_RENDERER_PROPERTY(billboardLightScale, "Vec3", setResultVec3, argVec3, getBillboardLightScale,
                       setBillboardLightScale);
ORKA_RENDERER_PROPERTY(useNewBillboardFadeFunc, "bool", setResultBool, argBool, getUseNewBillboardFadeFunc,
                       setUseNewBillboardFadeFunc);
ORKA_RENDERER_PROPERTY(mipmapBias, "float", setResultFloat, argFloat, getMipmapBias, setMipmapBias);
ORKA_RENDERER_PROPERTY(textureLodBias, "float", setResultFloat, argFloat, getTextureLodBias, setTextureLodBias);
#undef ORKA_RENDERER_PROPERTY

ConsoleObject s_objectObject("Object", c_fullAccess);
ConsoleFunction s_treeColor(
    commands(), "geometry.color", CKProperty, "Vec3", [](ConsoleFunction& c) { c.setResultVec3(activeTree()->getColor()); },
    [](ConsoleFunction& c) { activeTree()->setColor(c.argVec3(0)); }, treeActive, true);
ConsoleFunction s_applySwayForce(commands(), "geometry.applySwayForce", CKMethod, "void", {"float"}, 1, 1,
                                 [](ConsoleFunction& c) { activeTree()->applySwayForce(c.argFloat(0)); }, treeActive,
                                 true);
ConsoleFunction s_applySway(commands(), "geometry.applySway", CKMethod, "void", {"Vec2", "float"}, 2, 2,
                            [](ConsoleFunction& c) { activeTree()->applySway(c.argVec2(0), c.argFloat(1)); },
                            treeActive, true);
ConsoleFunction s_meshReload(commands(), "geometry.reload", CKMethod, "void", {}, 0, 0,
                             [](ConsoleFunction&) { activeMesh()->reload(); }, meshActive, true);
ConsoleFunction s_simpleType(
    commands(), "geometry.type", CKProperty, "SimpleGeomType",
    [](ConsoleFunction& c) { c.setResultText(simpleGeomTypeName(activeSimple()->getType())); },
    [](ConsoleFunction& c) { activeSimple()->setType(parseSimpleGeomType(c.argText(0))); }, simpleActive, true);
ConsoleFunction s_simpleColor(
    commands(), "geometry.color", CKProperty, "Vec3",
    [](ConsoleFunction& c) { c.setResultVec3(activeSimple()->getColor()); },
    [](ConsoleFunction& c) { activeSimple()->setColor(c.argVec3(0)); }, simpleActive, true);
ConsoleFunction s_simpleShader(
    commands(), "geometry.shader", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(activeSimple()->getShader()); },
    [](ConsoleFunction& c) { activeSimple()->setShader(c.argText(0)); }, simpleActive, true);
ConsoleFunction s_simpleTesselation(
    commands(), "geometry.tesselation", CKProperty, "BaseVector2<uint>",
    [](ConsoleFunction& c) { c.setResultText(tesselationText(activeSimple()->getTesselation())); },
    [](ConsoleFunction& c) {
      Tesselation t;
      if (parseTesselation(c.argText(0), t)) activeSimple()->setTesselation(t);
    },
    simpleActive, true);
ConsoleFunction s_geometryScale(
    commands(), "geometry.scale", CKProperty, "Vec3",
    [](ConsoleFunction& c) { c.setResultVec3(activeScalable()->getScale()); },
    [](ConsoleFunction& c) { activeScalable()->setScale(c.argVec3(0)); }, scalableActive, true);

ConsoleObject s_particleSystemObject("ParticleSystem", c_fullAccess);
ConsoleVariableProperty s_cullFactorScale(commands(), "cullFactorScale", &g_cullFactorScale);

ConsoleObject s_standardMeshObject("StandardMesh", c_fullAccess);
ConsoleFunction s_lightmapEnable(
    commands(), "lightmapEnable", CKProperty, "bool",
    [](ConsoleFunction& c) {
      if (IStandardMeshSubShaderBuilder* builder = meshBuilder()) c.setResultBool(builder->getLightmapEnable());
    },
    [](ConsoleFunction& c) {
      if (IStandardMeshSubShaderBuilder* builder = meshBuilder()) builder->setLightmapEnable(c.argBool(0));
    },
    builderActive, true);
ConsoleFunction s_loadLightmapPalette(commands(), "loadLightmapPalette", CKMethod, "void", {}, 0, 0,
                                      [](ConsoleFunction&) { standardMeshRenderer()->loadLightmapPalette(); },
                                      meshRendererActive, true);
ConsoleFunction s_reloadLightmaps(commands(), "reloadLightmaps", CKMethod, "void", {}, 0, 0,
                                  [](ConsoleFunction&) { standardMeshRenderer()->reloadLightmaps(); },
                                  meshRendererActive, true);
ConsoleFunction s_meshEnable(
    commands(), "enable", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(standardMeshRenderer()->getEnable()); },
    [](ConsoleFunction& c) { standardMeshRenderer()->setEnable(c.argBool(0)); }, meshRendererActive, true);
ConsoleVariableProperty s_drawCollisionLods(commands(), "drawCollisionLods", &g_drawCollisionLods);

ConsoleObject s_rendererObject("Renderer", c_endUserAccess);
ConsoleVariableProperty s_simplifyMeshes(commands(), "simplifyMeshes", &g_simplifyMeshes);
ConsoleVariableProperty s_forceSwSkinning(commands(), "forceSwSkinning", &g_forceSwSkinning);

}  // namespace

}  // namespace orka::tes2::geom
