#include "TerrainFixture.h"

#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/GeometryModule.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/IHeightMap.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/MeshModule.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/ShaderHandler.h"
#include "engine/rend/ShaderManager.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/terrain/PatchTerrainModule.h"
#include "engine/terrain/RoamTerrainModule.h"
#include "engine/geom/LevelFolders.h"

namespace orka::tes2::test {

using namespace geom;

std::string dxt1File(uint16_t c0, uint16_t c1, uint32_t indexes) {
  std::string s = ddsHeader(16, 16, 1, "DXT1");
  for (int block = 0; block < 16; ++block) {
    put16(s, c0);
    put16(s, c1);
    put32(s, indexes);
  }
  return s;
}

void TerrainTest::SetUp() {
  RendererTest::SetUp();
  ASSERT_TRUE(start());
  files = std::make_unique<DiskFiles>();
  textures = new TextureManager();
  for (ITextureHandler* h : {static_cast<ITextureHandler*>(new TargaHandler()),
                             static_cast<ITextureHandler*>(new DdsHandler())}) {
    textures->addHandler(h);
    h->release();
  }
  shaders = new ShaderManager();
  shaderHandler = new ShaderHandler();
  shaders->addShaderHandler(shaderHandler);
  builder = new PatchSubShaderBuilder();
  shaders->registerSubShaderBuilder(builder);
  setLevelFolder("");
  setWorkingFolder("");

  previousRegistry = g_classManager;
  registry = createClassManager();
  g_classManager = registry;
  for (IModule* module : {createCoreModule(), createGeometryModule(), createMeshModule(), createPatchTerrainModule(),
                          createRoamTerrainModule()}) {
    registry->registerModule(module);
    module->release();
  }
  registry->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
  registry->createAllSingletons();
  registry->setSingletonClass("HeightMap", CLSID_HeightMap);
  static bool commandsRegistered = false;
  if (!commandsRegistered) {
    for (IModule* module : {createGeometryModule(), createPatchTerrainModule(), createRoamTerrainModule()}) {
      module->init();
      module->release();
    }
    commandsRegistered = true;
  }
  setTerrain(nullptr);
}

void TerrainTest::TearDown() {
  if (geometry) geometry->release();
  geometry = nullptr;
  setTerrain(nullptr);
  if (g_geometryTemplateManager) g_geometryTemplateManager->deleteAll();
  if (gTerrain) gTerrain->release();
  gTerrain = nullptr;
  registry->release();
  g_classManager = previousRegistry;
  g_heightMap = nullptr;
  shaders->unregisterSubShaderBuilder(builder);
  builder->release();
  shaders->removeShaderHandler(shaderHandler);
  shaderHandler->release();
  shaders->release();
  textures->release();
  files.reset();
  RendererTest::TearDown();
}

void TerrainTest::writeHeightMap(int side, const HeightFunction& height) {
  std::string data;
  data.reserve(size_t(side) * side * 2);
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x) put16(data, height(x, z));
  files->write("level.raw", data);
}

void TerrainTest::writeTestLevel(const HeightFunction& height) {
  writeHeightMap(1024, height);
  std::string material;
  for (int i = 0; i < 256 * 256; ++i) material.push_back(char(i % 2 == 0 ? 0x13 : 0x0A));
  files->write("materialmap.raw", material);
  // Grey 128 in every channel: 5:6:5 of (128, 128, 128).
  const std::string tile = dxt1File(0x8410, 0x0000, 0);
  char name[32];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      std::snprintf(name, sizeof name, "ks%02dx%02d.dds", x, y);
      files->write(name, tile);
    }
  }
}

PatchTerrain* TerrainTest::makeTemplate() {
  IGeometryTemplate* made = g_geometryTemplateManager->createTemplate(CLSID_PatchTerrain, "terrain");
  terrainTemplate = static_cast<PatchTerrain*>(made);
  if (terrainTemplate) terrainTemplate->file = "level";
  return terrainTemplate;
}

PatchTerrainGeometry* TerrainTest::createTerrain() {
  if (geometry) geometry->release();
  geometry = terrainTemplate->createGeometry();
  if (!geometry) return nullptr;
  return static_cast<PatchTerrainGeometry*>(static_cast<ITerrainGeometryView*>(geometry));
}

std::string TerrainTest::run(const std::string& statement, int* rc) {
  std::string result;
  int code = io::getMainConsole()->execute(statement, result, c_totalAccess);
  if (rc) *rc = code;
  return result;
}

bool TerrainTest::magick(const std::string& arguments) {
  int status = -1;
  shell("cd '" + files->path() + "' && convert " + arguments + " 2>&1", &status);
  return status == 0;
}

IRenderView* makeView(const Vec3& eye, const Vec3& target, float fov, float far) {
  auto* view = new RenderView();
  view->setFov(fov);
  view->setAspect(1.0f);
  view->setNear(1.0f);
  view->setFar(far);
  Vec3 forward = target - eye;
  forward.normalize();
  Vec3 up = std::fabs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Vec3 right = cross(up, forward);
  right.normalize();
  up = cross(forward, right);
  Mat4 camera;
  camera.fromAxesAndPosition(right, up, forward, eye);
  view->setCameraMatrix(camera);
  return view;
}

}  // namespace orka::tes2::test
