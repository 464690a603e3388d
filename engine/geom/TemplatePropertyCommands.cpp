// The GeometryTemplate property commands of the tree mesh, simple geometry,
// StandardMesh, skin and scale groups. Each resolves the active template on
// every call; a group is active while that template answers its interface.
#include "engine/core/ConsoleCommand.h"
#include "engine/geom/ConsoleVectorTypes.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/SimpleGeom.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/geom/TreeMeshTemplate.h"

namespace orka::tes2::geom {

namespace {

ConsoleCommandList& commands() { return getModuleCommandList("geom"); }

IBase* activeFacet(InterfaceId iid) {
  IGeometryTemplate* active = g_geometryTemplateManager ? g_geometryTemplateManager->getActiveTemplate() : nullptr;
  return active ? active->queryInterface(iid) : nullptr;
}

// The template classes answer their own ids with their primary table.
TreeMeshTemplate* tree() {
  return static_cast<TreeMeshTemplate*>(static_cast<IGeometryTemplate*>(activeFacet(IID_ITreeMeshTemplate)));
}
SimpleGeomTemplate* simple() {
  return static_cast<SimpleGeomTemplate*>(static_cast<IGeometryTemplate*>(activeFacet(IID_ISimpleGeomTemplate)));
}
StandardMeshTemplate* standard() {
  return static_cast<StandardMeshTemplate*>(
      static_cast<IGeometryTemplate*>(activeFacet(IID_IStandardMeshTemplate)));
}
ISkinnedTemplate* skinned() { return static_cast<ISkinnedTemplate*>(activeFacet(IID_ISkinnedTemplate)); }
IScalable* scalable() { return static_cast<IScalable*>(activeFacet(IID_IScalable)); }

bool treeActive() { return tree() != nullptr; }
bool simpleActive() { return simple() != nullptr; }
bool standardActive() { return standard() != nullptr; }
bool skinActive() { return skinned() != nullptr; }
bool scaleActive() { return scalable() != nullptr; }

constexpr int c_lodTableSize = 10;

bool lodIndexValid(int64_t index) {
  if (index >= 0 && index < c_lodTableSize) return true;
  ORKA_GEOM_ERROR << "GeometryTemplate: lod index " << index << " is outside 0.." << c_lodTableSize - 1;
  return false;
}

#define ORKA_TREE_PROPERTY(name, type, get, set, getter, setter)                                         \
  ConsoleFunction s_tree_##name(                                                                         \
      commands(), #name, CKProperty, type, [](ConsoleFunction& c) { c.get(tree()->getter()); },          \
      [](ConsoleFunction& c) { tree()->setter(c.set(0)); }, treeActive, true)
#define ORKA_SWAY_PROPERTY(name, getter, setter)                                                          \
  ConsoleFunction s_tree_##name(                                                                          \
      commands(), #name, CKProperty, "float",                                                             \
      [](ConsoleFunction& c) { c.setResultFloat(tree()->swaySettings().getter()); },                      \
      [](ConsoleFunction& c) { tree()->swaySettings().setter(c.argFloat(0)); }, treeActive, true)
#define ORKA_MESH_PROPERTY(name, type, get, set, getter, setter)                                         \
  ConsoleFunction s_mesh_##name(                                                                         \
      commands(), #name, CKProperty, type, [](ConsoleFunction& c) { c.get(standard()->getter()); },      \
      [](ConsoleFunction& c) { standard()->setter(c.set(0)); }, standardActive, true)

ConsoleObject s_geometryTemplate("GeometryTemplate", c_fullAccess);

// Skin.
ConsoleFunction s_setSkin(commands(), "setSkin", CKMethod, "void", {"std::string"}, 1, 1,
                          [](ConsoleFunction& c) { skinned()->setSkin(c.argText(0)); }, skinActive, true);

// Tree mesh.
ConsoleFunction s_tree_file(
    commands(), "file", CKProperty, "std::string", [](ConsoleFunction& c) { c.setResultText(tree()->getFile()); },
    [](ConsoleFunction& c) { tree()->setFile(c.argText(0)); }, treeActive, true);
ORKA_TREE_PROPERTY(alphaTestDistance, "float", setResultFloat, argFloat, getAlphaTestDistance, setAlphaTestDistance);
ORKA_TREE_PROPERTY(billboard, "bool", setResultBool, argBool, getBillboard, setBillboard);
ConsoleFunction s_tree_billboardResolution(
    commands(), "billboardResolution", CKProperty, "BaseVector3<uint>",
    [](ConsoleFunction& c) {
      const BillboardResolution& r = tree()->getBillboardResolution();
      const uint32_t values[3] = {r.width, r.height, r.views};
      c.setResultText(formatUIntVector(values, 3));
    },
    [](ConsoleFunction& c) {
      uint32_t values[3];
      if (parseUIntVector(c.argText(0), values, 3)) tree()->setBillboardResolution({values[0], values[1], values[2]});
    },
    treeActive, true);
ORKA_TREE_PROPERTY(billboardDistance, "float", setResultFloat, argFloat, getBillboardDistance, setBillboardDistance);
ORKA_TREE_PROPERTY(color, "Vec3", setResultVec3, argVec3, getColor, setColor);
ORKA_TREE_PROPERTY(lightColor, "Vec3", setResultVec3, argVec3, getLightColor, setLightColor);
ORKA_TREE_PROPERTY(shadowColor, "Vec3", setResultVec3, argVec3, getShadowColor, setShadowColor);
ORKA_TREE_PROPERTY(specularColor, "Vec3", setResultVec3, argVec3, getSpecularColor, setSpecularColor);
ORKA_TREE_PROPERTY(specularPower, "float", setResultFloat, argFloat, getSpecularPower, setSpecularPower);
ORKA_TREE_PROPERTY(gradiantFactor, "float", setResultFloat, argFloat, getGradiantFactor, setGradiantFactor);
ConsoleFunction s_tree_reload(commands(), "reload", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) { tree()->reload(); }, treeActive, true);
ConsoleFunction s_tree_swayDirection(
    commands(), "swayDirection", CKProperty, "Vec2",
    [](ConsoleFunction& c) { c.setResultVec2(tree()->swaySettings().getDirection()); },
    [](ConsoleFunction& c) { tree()->swaySettings().setDirection(c.argVec2(0)); }, treeActive, true);
ORKA_TREE_PROPERTY(mergeable, "bool", setResultBool, argBool, getMergeable, setMergeable);
ORKA_TREE_PROPERTY(shadowAmbient, "Vec3", setResultVec3, argVec3, getShadowAmbient, setShadowAmbient);
ORKA_SWAY_PROPERTY(swayWindFactor, getWindFactor, setWindFactor);
ORKA_SWAY_PROPERTY(swayRangeDegrees, getRangeDegrees, setRangeDegrees);
ORKA_SWAY_PROPERTY(swayPeriodSeconds, getPeriodSeconds, setPeriodSeconds);
ORKA_SWAY_PROPERTY(swayForceRangeDegrees, getForceRangeDegrees, setForceRangeDegrees);
ORKA_SWAY_PROPERTY(swayForcePeriodSeconds, getForcePeriodSeconds, setForcePeriodSeconds);
ORKA_SWAY_PROPERTY(swayForceLengthSeconds, getForceLengthSeconds, setForceLengthSeconds);
ORKA_TREE_PROPERTY(swayEnable, "bool", setResultBool, argBool, getSwayEnable, setSwayEnable);

// Simple geometry.
ConsoleFunction s_simple_type(
    commands(), "type", CKProperty, "SimpleGeomType",
    [](ConsoleFunction& c) { c.setResultText(simpleGeomTypeName(simple()->getType())); },
    [](ConsoleFunction& c) { simple()->setType(parseSimpleGeomType(c.argText(0))); }, simpleActive, true);
ConsoleFunction s_simple_color(
    commands(), "color", CKProperty, "Vec3", [](ConsoleFunction& c) { c.setResultVec3(simple()->getColor()); },
    [](ConsoleFunction& c) { simple()->setColor(c.argVec3(0)); }, simpleActive, true);
ConsoleFunction s_simple_shader(
    commands(), "shader", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(simple()->getShader()); },
    [](ConsoleFunction& c) { simple()->setShader(c.argText(0)); }, simpleActive, true);
ConsoleFunction s_simple_tesselation(
    commands(), "tesselation", CKProperty, "BaseVector2<uint>",
    [](ConsoleFunction& c) { c.setResultText(tesselationText(simple()->getTesselation())); },
    [](ConsoleFunction& c) {
      Tesselation t;
      if (parseTesselation(c.argText(0), t)) simple()->setTesselation(t);
    },
    simpleActive, true);
ConsoleFunction s_simple_reloadShader(commands(), "reloadShader", CKMethod, "void", {}, 0, 0,
                                      [](ConsoleFunction&) { simple()->reloadShader(); }, simpleActive, true);

// StandardMesh and AnimatedMesh.
ConsoleFunction s_mesh_file(
    commands(), "file", CKProperty, "std::string", [](ConsoleFunction& c) { c.setResultText(standard()->getFile()); },
    [](ConsoleFunction& c) { standard()->setFile(c.argText(0)); }, standardActive, true);
ConsoleFunction s_mesh_lods(commands(), "lods", CKReadOnlyProperty, "uint", {}, 0, 0,
                            [](ConsoleFunction& c) { c.setResultUInt(uint32_t(standard()->getLodCount())); },
                            standardActive, true);
// Always active: a tree or simple geometry template ignores it silently.
ConsoleFunction s_mesh_setLodRange(
    commands(), "setLodRange", CKMethod, "void", {"int", "float", "int", "float", "int", "float"}, 6, 6,
    [](ConsoleFunction& c) {
      StandardMeshTemplate* mesh = standard();
      if (!mesh) return;
      for (int pair = 0; pair < 3; ++pair)
        if (lodIndexValid(c.argInt(2 * pair))) mesh->setLodDistance(c.argInt(2 * pair), c.argFloat(2 * pair + 1));
    },
    nullptr, true);
ConsoleFunction s_mesh_setLodDistance(
    commands(), "setLodDistance", CKMethod, "void", {"uint", "float"}, 2, 2,
    [](ConsoleFunction& c) {
      if (lodIndexValid(c.argUInt(0))) standard()->setLodDistance(int32_t(c.argUInt(0)), c.argFloat(1));
    },
    standardActive, true);
ConsoleFunction s_mesh_getLodDistance(
    commands(), "getLodDistance", CKMethod, "float", {"uint"}, 1, 1,
    [](ConsoleFunction& c) {
      const uint32_t index = c.argUInt(0);
      c.setResultFloat(index < uint32_t(c_lodTableSize) ? standard()->getLodDistance(int32_t(index)) : 0.0f);
    },
    standardActive, true);
ConsoleFunction s_mesh_reload(commands(), "reload", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) { standard()->reload(); }, standardActive, true);
ORKA_MESH_PROPERTY(textureFadeMaxDist, "float", setResultFloat, argFloat, getTextureFadeMaxDist, setTextureFadeMaxDist);
ORKA_MESH_PROPERTY(alphaLodDistance, "float", setResultFloat, argFloat, getAlphaLodDistance, setAlphaLodDistance);
ORKA_MESH_PROPERTY(alphaTestValue, "float", setResultFloat, argFloat, getAlphaTestValue, setAlphaTestValue);
ORKA_MESH_PROPERTY(triangleSortLodDistance, "float", setResultFloat, argFloat, getTriangleSortLodDistance,
                   setTriangleSortLodDistance);
ORKA_MESH_PROPERTY(hasDynamicShadow, "bool", setResultBool, argBool, getHasDynamicShadow, setHasDynamicShadow);
ORKA_MESH_PROPERTY(shadowAmbient, "Vec3", setResultVec3, argVec3, getShadowAmbient, setShadowAmbient);
ORKA_MESH_PROPERTY(cullFactor, "float", setResultFloat, argFloat, getCullFactor, setCullFactor);

// Scale.
ConsoleFunction s_scale(
    commands(), "scale", CKProperty, "Vec3", [](ConsoleFunction& c) { c.setResultVec3(scalable()->getScale()); },
    [](ConsoleFunction& c) { scalable()->setScale(c.argVec3(0)); }, scaleActive, true);

#undef ORKA_TREE_PROPERTY
#undef ORKA_SWAY_PROPERTY
#undef ORKA_MESH_PROPERTY

}  // namespace

}  // namespace orka::tes2::geom
