// The GeometryTemplate commands of the terrain templates and the Terrain and
// Water console objects. Every command resolves its target on each call.
#include <algorithm>
#include <cmath>

#include "engine/core/ConsoleCommand.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/ITerrainTemplate.h"
#include "engine/rend/IShaderManager.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/WaterGeometry.h"

namespace orka::tes2::geom {

namespace {

ITerrainTemplate* terrainTemplate() {
  IGeometryTemplate* active = g_geometryTemplateManager ? g_geometryTemplateManager->getActiveTemplate() : nullptr;
  return active ? static_cast<ITerrainTemplate*>(active->queryInterface(IID_ITerrainTemplate)) : nullptr;
}

PatchTerrain* patchTemplate() {
  ITerrainTemplate* t = terrainTemplate();
  return t && t->getClassId() == CLSID_PatchTerrain ? static_cast<PatchTerrain*>(t) : nullptr;
}

ITerrain* terrain() { return gTerrain ? static_cast<ITerrain*>(gTerrain->queryInterface(IID_ITerrain)) : nullptr; }
WaterGeometry* water() { return terrain() ? terrain()->getWater() : nullptr; }

IPatchSubShaderBuilder* builder() {
  ISubShaderBuilder* b = gShaderManager ? gShaderManager->getSubShaderBuilder("PatchTerrain") : nullptr;
  return b ? static_cast<IPatchSubShaderBuilder*>(b->queryInterface(IID_IPatchSubShaderBuilder)) : nullptr;
}

bool hasTerrainTemplate() { return terrainTemplate() != nullptr; }
bool hasPatchTemplate() { return patchTemplate() != nullptr; }
bool hasTerrain() { return terrain() != nullptr; }
bool hasWater() { return water() != nullptr; }
bool hasBuilder() { return builder() != nullptr; }

void rebuild() { water()->rebuildColourBlocks(); }

// trunc(value x 255); values no 32-bit integer holds end at its nearest end (NaN at 0).
int32_t truncatedAlpha(float value) {
  const double v = std::trunc(double(value) * 255.0);
  if (!(v == v)) return 0;
  return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

#define ORKA_TEMPLATE_STRING(name, Name)                                                                      \
  ConsoleFunction s_##name(                                                                                   \
      getModuleCommandList("terrain"), #name, CKProperty, "std::string",                                      \
      [](ConsoleFunction& c) { c.setResultText(terrainTemplate()->get##Name()); },                            \
      [](ConsoleFunction& c) { terrainTemplate()->set##Name(c.argText(0)); }, hasTerrainTemplate)
#define ORKA_TEMPLATE_VALUE(name, Name, type, result, arg)                                                    \
  ConsoleFunction s_##name(                                                                                   \
      getModuleCommandList("terrain"), #name, CKProperty, type,                                               \
      [](ConsoleFunction& c) { c.result(terrainTemplate()->get##Name()); },                                   \
      [](ConsoleFunction& c) { terrainTemplate()->set##Name(c.arg(0)); }, hasTerrainTemplate)

ConsoleObject s_templateObject("GeometryTemplate", c_fullAccess);
ConsoleFunction s_name(getModuleCommandList("terrain"), "name", CKReadOnlyProperty, "std::string", {}, 0, 0,
                       [](ConsoleFunction& c) { c.setResultText(terrainTemplate()->getName()); },
                       hasTerrainTemplate);
ORKA_TEMPLATE_STRING(file, File);
ORKA_TEMPLATE_STRING(materialMap, MaterialMap);
ORKA_TEMPLATE_VALUE(materialSize, MaterialSize, "int", setResultInt, argInt);
ORKA_TEMPLATE_STRING(texBaseName, TexBaseName);
ORKA_TEMPLATE_STRING(detailTexName, DetailTexName);
ORKA_TEMPLATE_VALUE(detailTexScale, DetailTexScale, "float", setResultFloat, argFloat);
ORKA_TEMPLATE_VALUE(texOffsetX, TexOffsetX, "int", setResultInt, argInt);
ORKA_TEMPLATE_VALUE(texOffsetY, TexOffsetY, "int", setResultInt, argInt);
ORKA_TEMPLATE_VALUE(targetTriCount, TargetTriCount, "int", setResultInt, argInt);
ORKA_TEMPLATE_VALUE(worldSize, WorldSize, "float", setResultFloat, argFloat);
ORKA_TEMPLATE_VALUE(yScale, YScale, "float", setResultFloat, argFloat);
ORKA_TEMPLATE_VALUE(waterLevel, WaterLevel, "float", setResultFloat, argFloat);
ORKA_TEMPLATE_VALUE(waveHeight, WaveHeight, "float", setResultFloat, argFloat);
ORKA_TEMPLATE_STRING(waterTexName, WaterTexName);
ORKA_TEMPLATE_VALUE(waterTexScale, WaterTexScale, "Vec3", setResultVec3, argVec3);
ORKA_TEMPLATE_VALUE(seaFloorLevel, SeaFloorLevel, "float", setResultFloat, argFloat);
ORKA_TEMPLATE_VALUE(shadowPrecision, ShadowPrecision, "float", setResultFloat, argFloat);
ConsoleFunction s_lodDistance(
    getModuleCommandList("terrain"), "lodDistance", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(patchTemplate()->lodDistance); },
    [](ConsoleFunction& c) {
      const float v = c.argFloat(0);
      patchTemplate()->lodDistance = v < c_minLodDistance ? c_minLodDistance : v;
    },
    hasPatchTemplate);
ConsoleFunction s_cullBackFaces(
    getModuleCommandList("terrain"), "cullBackFaces", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(patchTemplate()->getCullBackFaces()); },
    [](ConsoleFunction& c) { patchTemplate()->setCullBackFaces(c.argBool(0)); }, hasPatchTemplate);
ConsoleFunction s_mergeLightmaps(getModuleCommandList("terrain"), "mergeLightmaps", CKMethod, "void",
                                 {"float", "float"}, 2, 2,
                                 [](ConsoleFunction& c) { terrainTemplate()->mergeLightmaps(c.argFloat(0), c.argFloat(1)); },
                                 hasTerrainTemplate);

#define ORKA_TERRAIN_VALUE(name, Name, type, result, arg)                                                     \
  ConsoleFunction s_terrain_##name(                                                                           \
      getModuleCommandList("terrain"), #name, CKProperty, type,                                               \
      [](ConsoleFunction& c) { c.result(terrain()->get##Name()); },                                           \
      [](ConsoleFunction& c) { terrain()->set##Name(c.arg(0)); }, hasTerrain)

ConsoleObject s_terrainObject("Terrain", c_fullAccess);
ORKA_TERRAIN_VALUE(debugRLEenabled, DebugRLEenabled, "bool", setResultBool, argBool);
ORKA_TERRAIN_VALUE(shadowAmbient, ShadowAmbient, "Vec3", setResultVec3, argVec3);
ORKA_TERRAIN_VALUE(shadowBorderFadeTime, ShadowBorderFadeTime, "float", setResultFloat, argFloat);
ORKA_TERRAIN_VALUE(shadowSamplingCullY, ShadowSamplingCullY, "float", setResultFloat, argFloat);
ORKA_TERRAIN_VALUE(shadowStaticObjectsCullBox, ShadowStaticObjectsCullBox, "Vec3", setResultVec3, argVec3);
ORKA_TERRAIN_VALUE(textureLodFactor, TextureLodFactor, "float", setResultFloat, argFloat);

#define ORKA_WATER_FIELD(name, field, type, result, arg)                                                      \
  ConsoleFunction s_water_##name(                                                                             \
      getModuleCommandList("terrain"), #name, CKProperty, type,                                               \
      [](ConsoleFunction& c) { c.result(water()->field); },                                                   \
      [](ConsoleFunction& c) {                                                                                \
        water()->field = c.arg(0);                                                                            \
        rebuild();                                                                                            \
      },                                                                                                      \
      hasWater)
#define ORKA_BUILDER_VALUE(name, Name, type, result, arg)                                                     \
  ConsoleFunction s_builder_##name(                                                                           \
      getModuleCommandList("terrain"), #name, CKProperty, type,                                               \
      [](ConsoleFunction& c) { c.result(builder()->get##Name()); },                                           \
      [](ConsoleFunction& c) { builder()->set##Name(c.arg(0)); }, hasBuilder)

ConsoleObject s_waterObject("Water", c_fullAccess);
ORKA_WATER_FIELD(deepColor, deepColor, "Vec3", setResultVec3, argVec3);
ORKA_WATER_FIELD(shallowColor, shallowColor, "Vec3", setResultVec3, argVec3);
ORKA_WATER_FIELD(Color, shallowColor, "Vec3", setResultVec3, argVec3);
ORKA_WATER_FIELD(waterAlphaDepth, waterAlphaDepth, "float", setResultFloat, argFloat);
ConsoleFunction s_waterShallowAlpha(
    getModuleCommandList("terrain"), "waterShallowAlpha", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(float(water()->waterShallowAlpha) * 0.003921569f); },
    [](ConsoleFunction& c) {
      water()->waterShallowAlpha = truncatedAlpha(c.argFloat(0));
      rebuild();
    },
    hasWater);
ORKA_WATER_FIELD(waterColorDepth, waterColorDepth, "float", setResultFloat, argFloat);
ConsoleFunction s_useATIWin98Fix(
    getModuleCommandList("terrain"), "useATIWin98Fix", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(water()->useATIWin98Fix); },
    [](ConsoleFunction& c) { water()->useATIWin98Fix = c.argBool(0); }, hasWater);
ORKA_BUILDER_VALUE(scrollLayer1, ScrollLayer1, "float", setResultFloat, argFloat);
ORKA_BUILDER_VALUE(scrollLayer2, ScrollLayer2, "float", setResultFloat, argFloat);
ORKA_BUILDER_VALUE(scrollNormalmap, ScrollNormalmap, "float", setResultFloat, argFloat);
ORKA_BUILDER_VALUE(scrollDirection1, ScrollDirection1, "Vec2", setResultVec2, argVec2);
ORKA_BUILDER_VALUE(scrollDirection2, ScrollDirection2, "Vec2", setResultVec2, argVec2);
ORKA_BUILDER_VALUE(scrollDirectionNormalmap, ScrollDirectionNormalmap, "Vec2", setResultVec2, argVec2);
ORKA_BUILDER_VALUE(lightDirection, LightDirection, "Vec3", setResultVec3, argVec3);
ORKA_BUILDER_VALUE(tileLayer1, TileLayer1, "float", setResultFloat, argFloat);
ORKA_BUILDER_VALUE(tileLayer2, TileLayer2, "float", setResultFloat, argFloat);
ORKA_BUILDER_VALUE(tileNormalmap, TileNormalmap, "float", setResultFloat, argFloat);
ORKA_BUILDER_VALUE(addBlendEnable, AddBlendEnable, "bool", setResultBool, argBool);
ORKA_BUILDER_VALUE(specularEnable, SpecularEnable, "bool", setResultBool, argBool);
ORKA_BUILDER_VALUE(envMapEnable, EnvMapEnable, "bool", setResultBool, argBool);
ORKA_BUILDER_VALUE(specularColor, SpecularColor, "Vec3", setResultVec3, argVec3);
ORKA_BUILDER_VALUE(envmapColor, EnvmapColor, "Vec3", setResultVec3, argVec3);
ORKA_BUILDER_VALUE(specularStreakFactor, SpecularStreakFactor, "float", setResultFloat, argFloat);
ConsoleFunction s_texLayer1(
    getModuleCommandList("terrain"), "texLayer1", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(builder()->getTexLayer1()); },
    [](ConsoleFunction& c) { builder()->setTexLayer1(c.argText(0)); }, hasBuilder);
ConsoleFunction s_texLayer2(
    getModuleCommandList("terrain"), "texLayer2", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(builder()->getTexLayer2()); },
    [](ConsoleFunction& c) { builder()->setTexLayer2(c.argText(0)); }, hasBuilder);
ConsoleFunction s_normalmap(
    getModuleCommandList("terrain"), "normalmap", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(builder()->getNormalmap()); },
    [](ConsoleFunction& c) { builder()->setNormalmap(c.argText(0)); }, hasBuilder);
ORKA_BUILDER_VALUE(renderMethod, RenderMethod, "int", setResultInt, argInt);

}  // namespace

}  // namespace orka::tes2::geom
