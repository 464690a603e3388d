#include <gtest/gtest.h>

#include "engine/core/ConsoleCommand.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/RendModule.h"
#include "engine/rend/RendererEnums.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/ShaderModule.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/TextureModule.h"
#include "engine/rend_dx8/NullDeviceRenderer.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/rend_dx8/RendererModules.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/engine/rend_dx8/RendererFixture.h"

namespace orka::tes2 {
namespace {

using test::countLog;

// The modules in table order on a fresh registry, with gNoDisplay as given.
struct RegisteredRenderer {
  explicit RegisteredRenderer(bool noDisplay) {
    gNoDisplay = noDisplay;
    registry = createClassManager();
    modules = {createRendModule(), createRendererModule(), createDirect3DRendererModule(), createNullRendererModule(),
               createShaderModule(), createTextureModule()};
    for (IModule* module : modules) registry->registerModule(module);
    registry->createAllSingletons();
    for (IModule* module : modules) module->init();
  }
  ~RegisteredRenderer() {
    for (IBase** global : {reinterpret_cast<IBase**>(&gRenderer), reinterpret_cast<IBase**>(&gRenderView),
                           reinterpret_cast<IBase**>(&gShaderManager),
                           reinterpret_cast<IBase**>(&gTextureManager)}) {
      if (*global) (*global)->release();
      *global = nullptr;
    }
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
      registry->unregisterModule(*it);
      (*it)->release();
    }
    registry->release();
    gNoDisplay = false;
  }
  IClassManager* registry = nullptr;
  std::vector<IModule*> modules;
};

TEST(RendererModulesTest, NoDisplayChoosesTheNullDeviceAtRegistration) {
  {
    RegisteredRenderer setup(true);
    ASSERT_NE(gRenderer, nullptr);
    EXPECT_EQ(gRenderer->queryInterface(IID_NullRendererMarker), gRenderer);
    EXPECT_EQ(gRenderer->queryInterface(IID_DeviceRendererMarker), nullptr);
    EXPECT_NE(gRenderView, nullptr);
    ASSERT_NE(gShaderManager, nullptr);
    EXPECT_NE(gShaderManager->queryInterface(IID_IShaderManager), nullptr);
    // Too late: the renderer already made stays the null device.
    gNoDisplay = false;
    EXPECT_NE(gRenderer->queryInterface(IID_NullRendererMarker), nullptr);
  }
  {
    RegisteredRenderer setup(false);
    ASSERT_NE(gRenderer, nullptr);
    EXPECT_NE(gRenderer->queryInterface(IID_DeviceRendererMarker), nullptr);
    EXPECT_EQ(gRenderer->queryInterface(IID_NullRendererMarker), nullptr);
  }
}

TEST(RendererModulesTest, FactoriesRefuseAnOuterObject) {
  RegisteredRenderer setup(true);
  for (ClassId id : {CLSID_NullDeviceRenderer, CLSID_PCDX8Renderer}) {
    IRenderer* before = gRenderer;
    EXPECT_EQ(setup.registry->createInstance(id, IID_IRenderer, gRenderer), nullptr);
    EXPECT_EQ(gRenderer, before);  // nothing was constructed
  }
}

// A dedicated server's script through the console.
TEST(RendererCommandsTest, DedicatedServerScript) {
  orka::test::MemoryFileManager files;
  files.add("mods/server/allocationdata.dat", std::string("\x00\x10\x00\x00\x00\x00\x00\x00", 8));
  RegisteredRenderer setup(true);
  ASSERT_NE(gRenderer, nullptr);
  ASSERT_TRUE(gRenderer->init(DisplayMode{}, nullptr));
  test::startLogCapture();
  io::OldConsole* console = io::getMainConsole();
  const std::string savedPath = console->getWorkingPath();
  console->setWorkingPath("mods/server/");
  auto run = [&](const std::string& statement) {
    std::string result;
    console->execute(statement, result, c_totalAccess);
    return result;
  };
  struct Case {
    const char* statement;
    const char* answer;
  };
  const Case cases[] = {
      {"renderer.deviceBehaviour", "DBMMixedVertexProcessing"},
      {"renderer.deviceBehaviour DBMPureDevice", ""},
      {"renderer.deviceBehaviour", "DBMPureDevice"},
      {"renderer.deviceBehaviour PureDevice", ""},  // unknown: kept
      {"renderer.deviceBehaviour", "DBMPureDevice"},
      {"renderer.globalLodPercent 1.5", ""},
      {"renderer.globalLodPercent", "1"},
      {"renderer.globalLodPercent 0.5", ""},
      {"renderer.globalLodPercent", "0.5"},
      {"renderer.multiSampleMode MSMPrefilter_XRGB_1555", ""},
      {"renderer.multiSampleMode", "MSMNone"},  // the null device keeps no mode
      {"renderer.multiSamplePrefilter", "MSMPrefilterDefault"},
      {"renderer.enableCenteredMultiSampling 1", ""},
      {"renderer.isMultiSamplingCentered", "1"},
      {"renderer.beginGlobalCluster town", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.statement), c.answer) << c.statement;
  EXPECT_EQ(countLog("Cannot set lod percent above 1 or below 0"), 1);
  EXPECT_EQ(gRenderer->getGlobalClusterName(), "town");
  EXPECT_EQ(gRenderer->getGlobalClusterAllocation(), 4096);
  run("renderer.endGlobalCluster");
  EXPECT_EQ(gRenderer->getGlobalClusterAllocation(), 0);

  // End-user access reaches vertical sync only, and it takes exactly two arguments.
  std::string result;
  EXPECT_NE(console->execute("renderer.setVSyncEnabled 1", result, c_endUserAccess), 0);
  console->execute("renderer.setVSyncEnabled 1 0", result, c_endUserAccess);
  EXPECT_EQ(run("renderer.getVSyncEnabled"), "0");
  console->execute("renderer.globalLodPercent 0.25", result, c_endUserAccess);
  EXPECT_FLOAT_EQ(gRenderer->getGlobalLodPercent(), 0.5f);

  // Shader parameters, the mipmap filter by class name, and no texture list.
  IClassManager* savedRegistry = g_classManager;
  g_classManager = setup.registry;
  ASSERT_NE(gTextureManager, nullptr);
  gTextureManager->setMipmapFilter(nullptr);
  const Case more[] = {
      {"shaderManager.getFloatParam fogScale", "0"},
      {"shaderManager.setFloatParam fogScale 0.5", ""},
      {"shaderManager.getFloatParam fogScale", "0.5"},
      {"ShaderManager.setVectorParam sun 1/2/3/4", ""},
      {"shaderManager.getVectorParam SUN", "1/2/3/4"},
      {"shaderManager.setIntegerParam n 7", ""},
      {"shaderManager.getIntegerParam n", "7"},
      {"shaderManager.disableStandardMeshShader 1", ""},
      {"shaderManager.disableStandardMeshShader", "1"},
      {"shaderManager.setDefaultShaderSolidColor 1/0.5/0", ""},
      {"textureManager.mipmapFilter AverageMipmap", ""},
      {"textureManager.mipmapFilter", ""},
  };
  for (const Case& c : more) EXPECT_EQ(run(c.statement), c.answer) << c.statement;
  EXPECT_EQ(gShaderManager->getParameterIndex("fogscale"), 0);  // the first read made it
  EXPECT_NE(gTextureManager->getMipmapFilter(), nullptr);
  run("textureManager.mipmapFilter NoSuchFilter");
  EXPECT_EQ(gTextureManager->getMipmapFilter(), nullptr);
  for (const char* statement : {"textureList.printNames", "textureList.print a", "textureList.printLoaded"})
    EXPECT_NE(console->execute(statement, result, c_totalAccess), 0) << statement;
  g_classManager = savedRegistry;

  console->setWorkingPath(savedPath);
  test::stopLogCapture();
  gRenderer->shutdown();
}

TEST(RendererEnumsTest, NamesReadAndWrite) {
  EXPECT_EQ(readMultiSampleMode("MSMPrefilter_XRBG_8888"), 16384);
  EXPECT_EQ(readMultiSampleMode("MSMPrefilter_XRGB_8888"), 65536);
  EXPECT_EQ(readMultiSampleMode("MSMPrefilter_XRGB_1555"), 4096);
  EXPECT_EQ(readMultiSampleMode("MSMNone "), 65536);  // whole word only
  for (int bit = 0; bit < 16; ++bit) EXPECT_EQ(readMultiSampleMode(multiSampleModeName(1 << bit)), 1 << bit);
  EXPECT_STREQ(multiSampleModeName(3), "");
  EXPECT_STREQ(multiSampleModeName(65536), "");
  DeviceBehaviourMode mode = DBMPureDevice;
  EXPECT_FALSE(readDeviceBehaviour("dbmPureDevice", mode));
  EXPECT_EQ(mode, DBMPureDevice);
  EXPECT_TRUE(readDeviceBehaviour("DBMSoftwareVertexProcessing", mode));
  EXPECT_EQ(mode, DBMSoftwareVertexProcessing);
  EXPECT_STREQ(deviceBehaviourName(0), "");
  EXPECT_STREQ(deviceBehaviourName(5), "");
}

class NullDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startLogCapture();
    renderer = new NullDeviceRenderer();
    ASSERT_TRUE(renderer->init(DisplayMode{}, nullptr));
  }
  void TearDown() override {
    renderer->shutdown();
    renderer->release();
    test::stopLogCapture();
  }
  NullDeviceRenderer* renderer = nullptr;
};

TEST_F(NullDeviceTest, KeepsSettingsAndDrawsNothing) {
  EXPECT_EQ(gRenderer, renderer);
  const DisplayMode* mode = renderer->getDisplayMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->width | mode->height | mode->bitsPerPixel | mode->refreshRate, 0);
  EXPECT_EQ(renderer->getFrameBufferBytes(), 0);
  uint32_t x = 9, y = 9, w = 0, h = 0;
  renderer->getViewport(&x, &y, &w, &h);
  EXPECT_EQ(x + y, 0u);
  EXPECT_EQ(w, 800u);
  EXPECT_EQ(h, 600u);
  EXPECT_EQ(renderer->createTexture(4, 4, 1, TF_ARGB_8888, 0, "t", nullptr), nullptr);
  EXPECT_TRUE(renderer->isTextureFormatSupported(TF_S3TC1));
  EXPECT_EQ(renderer->getDeviceBehaviour(), DBMMixedVertexProcessing);
  EXPECT_EQ(renderer->getMaxVertexShaderConstants(), 512);

  renderer->addBoundTextureBytes(4096);
  EXPECT_EQ(renderer->getBoundTextureBytes(), 4096);
  renderer->present();
  EXPECT_EQ(renderer->getBoundTextureBytes(), 0);

  for (float bad : {2.0f, -0.5f}) renderer->setGlobalLodPercent(bad);
  EXPECT_EQ(countLog("Cannot set lod percent above 1 or below 0"), 2);
  EXPECT_FLOAT_EQ(renderer->getGlobalLodPercent(), 1.0f);
  renderer->setGlobalLodPercent(0.25f);
  EXPECT_FLOAT_EQ(renderer->getGlobalLodPercent(), 0.25f);

  renderer->beginBlockCluster("c", 0, 0, "");
  EXPECT_EQ(renderer->createVertexBlock(BUStatic, 2, 4), nullptr);
  EXPECT_EQ(renderer->createIndexBlock(BUStatic, false, 6), nullptr);
  EXPECT_EQ(renderer->createVertexBlock(BUSystemMemory, 2, 4), nullptr);
  renderer->endBlockCluster();
  // The cluster manager asks these; without a device they make nothing.
  IRenderer* face = renderer;
  EXPECT_EQ(face->createDeviceVertexBlock(nullptr, BUSystemMemory, 2, 4), nullptr);
  EXPECT_EQ(face->createDeviceIndexBlock(nullptr, BUStatic, false, 6), nullptr);
  EXPECT_EQ(face->createVertexBlockMapper(nullptr, nullptr, nullptr, 2, BUStatic), nullptr);
  EXPECT_EQ(face->createIndexBlockMapper(nullptr, nullptr, nullptr, false, BUStatic), nullptr);
}

TEST_F(NullDeviceTest, GlobalClusterReadsTheAllocationFromTheScriptFolder) {
  orka::test::MemoryFileManager files;
  io::OldConsole* console = io::getMainConsole();
  const std::string savedPath = console->getWorkingPath();
  console->setWorkingPath("levels/town/");
  const std::string path = "levels/town/allocationdata.dat";

  struct Case {
    std::string data;
    int allocation;
  };
  const Case cases[] = {
      {std::string("\x00\x10\x00\x00\x00\x00\x00\x00", 8), 4096},
      {std::string("\x00\x10\x00\x00", 4), 4096},  // the unused second value missing
      {std::string("\x00\x10", 2), 0},             // too short to hold the first
  };
  for (const Case& c : cases) {
    files.add(path, c.data);
    renderer->beginGlobalCluster("town");
    EXPECT_EQ(renderer->getGlobalClusterName(), "town");
    EXPECT_EQ(renderer->getGlobalClusterAllocation(), c.allocation) << c.data.size();
    renderer->endGlobalCluster();
    EXPECT_EQ(renderer->getGlobalClusterName(), "");
    EXPECT_EQ(renderer->getGlobalClusterAllocation(), 0);
  }
  files.files.clear();
  renderer->beginGlobalCluster("town");
  EXPECT_EQ(renderer->getGlobalClusterAllocation(), 0);
  console->setWorkingPath(savedPath);
}

}  // namespace
}  // namespace orka::tes2
