#include "MeshTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/ClassManager.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/GeometryModule.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/ObjectLightSampler.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/geom/StandardMeshSubShaderBuilder.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RendererParts.h"
#include "engine/rend/ShaderHandler.h"
#include "engine/rend/ShaderManager.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "tests/engine/geom/GeomRegistry.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"

namespace orka::tes2::geom::test {

class TestContext final : public RefCounted<IRenderContext> {
 public:
  explicit TestContext(uint32_t type) : m_type(type) {}
  IBase* queryInterface(InterfaceId) override { return this; }
  uint32_t getContextType() override { return m_type; }

 private:
  uint32_t m_type;
};

IRenderContext* renderContext(uint32_t type) {
  static std::vector<std::unique_ptr<TestContext, void (*)(TestContext*)>> kept;
  kept.emplace_back(new TestContext(type), [](TestContext* c) { c->release(); });
  return kept.back().get();
}

namespace {

class TestProgram final : public RefCounted<IShaderProgram> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IShaderProgram || iid == IID_IVertexShader ? this : nullptr;
  }
  uint32_t getHandle() override { return 0; }
  const std::vector<uint32_t>& getFunctionTokens() override { return m_tokens; }
  uint32_t* getHandleSlot() override { return &m_handle; }

 private:
  std::vector<uint32_t> m_tokens;
  uint32_t m_handle = 0;
};

class TestProgramCache final : public IShaderProgramCache {
 public:
  IShaderProgram* createVertexShader(const std::string& name, const std::vector<VertexFormat>& streams) override {
    MeshTest::programRequests().push_back(name + " " + std::to_string(streams.size() ? streams[0] : 0));
    return MeshTest::programsAvailable() ? new TestProgram() : nullptr;
  }
  IShaderProgram* createPixelShader(const std::string&) override { return nullptr; }
  int getLiveVertexShaderCount() override { return 0; }
  int getLivePixelShaderCount() override { return 0; }
};

}  // namespace

std::vector<std::string>& MeshTest::programRequests() {
  static std::vector<std::string> requests;
  return requests;
}

bool& MeshTest::programsAvailable() {
  static bool available = true;
  return available;
}

void MeshTest::SetUp() {
  RendererTest::SetUp();
  RendererPartFactories parts;
  parts.programCache = [](IPCRenderer&) -> std::unique_ptr<IShaderProgramCache> {
    return std::make_unique<TestProgramCache>();
  };
  setRendererPartFactories(parts);
  programRequests().clear();
  programsAvailable() = true;
  adjustAdapter();
  ASSERT_TRUE(start());
  // The renderer's start asks for the sorter's sprite programs; tests count the meshes' own.
  programRequests().clear();
  files = std::make_unique<tes2::test::DiskFiles>();
  registry = std::make_unique<GeomRegistry>();
  g_standardMeshGeometryPool = createMemoryPool(c_standardMeshGeometryBlock, c_standardMeshGeometryBlock * 16);
  g_skeletonCollisionGeometryPool =
      createMemoryPool(c_skeletonCollisionGeometryBlock, c_skeletonCollisionGeometryBlock * 4);
  textures = new TextureManager();
  auto* targa = new TargaHandler();
  textures->addHandler(targa);
  targa->release();
  shaders = new ShaderManager();
  auto* handler = new ShaderHandler();
  shaders->addShaderHandler(handler);
  handler->release();
  builder = new StandardMeshSubShaderBuilder();
  shaders->registerSubShaderBuilder(builder);
  meshRenderer = static_cast<StandardMeshRenderer*>(standardMeshRenderer());
  ASSERT_NE(meshRenderer, nullptr);
  meshRenderer->fetchSubShaderBuilder();
  g_simplifyMeshes = 0;
  g_forceSwSkinning = false;
  g_drawCollisionLods = -1;
  renderer->setGlobalLodPercent(1.0f);
  renderer->setGlobalLodRadius(0.0f);
  renderer->setGlobalLodRadiusScaleFactor(1.0f);
}

void MeshTest::TearDown() {
  // The renderer singleton holds the builder: the registry goes first.
  registry.reset();
  if (shaders) {
    shaders->unregisterSubShaderBuilder(builder);
    shaders->release();
  }
  if (builder) builder->release();
  if (textures) textures->release();
  for (IMemoryPool** pool : {&g_standardMeshGeometryPool, &g_skeletonCollisionGeometryPool}) {
    if (*pool) (*pool)->release();
    *pool = nullptr;
  }
  files.reset();
  setLevelFolder("");
  RendererTest::TearDown();
}

void MeshTest::writeFile(const std::string& name, const std::string& data) {
  std::filesystem::path path = std::filesystem::path(files->path()) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

StandardMeshTemplate* MeshTest::makeTemplate(const std::string& name, const std::string& file) {
  auto* object = g_classManager->createInstance(CLSID_StandardMeshTemplate, IID_IGeometryTemplate, nullptr);
  auto* t = static_cast<StandardMeshTemplate*>(static_cast<IGeometryTemplate*>(object));
  t->setName(name);
  t->setFile(file);
  return t;
}

}  // namespace orka::tes2::geom::test

namespace orka::tes2::geom::test {

StandardMeshTemplate* MeshTest::loadTemplate(const std::string& data, const std::string& name, const std::string& file) {
  writeFile("StandardMesh/" + file + ".sm", data);
  StandardMeshTemplate* t = makeTemplate(name, file);
  if (!t->load()) {
    t->release();
    return nullptr;
  }
  return t;
}

}  // namespace orka::tes2::geom::test
