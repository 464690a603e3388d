#include "tests/engine/menu/MenuTestSupport.h"

#include "engine/menu/QuadBatch.h"
#include "engine/rend/IRenderer.h"

namespace orka::tes2::test {

namespace {

class FakeDescription final : public RefCounted<ITextureDescription> {
 public:
  FakeDescription(uint32_t width, uint32_t height) : m_width(width), m_height(height) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_ITextureDescription ? this : nullptr;
  }
  uint32_t getType() override { return IID_ITexture2D; }
  TextureFormat getFormat() override { return TF_ARGB_8888; }
  uint32_t getLevelCount() override { return 1; }
  uint32_t getWidth() override { return m_width; }
  uint32_t getHeight() override { return m_height; }
  uint32_t getDepth() override { return 1; }
  uint32_t getEdgeLength() override { return 0; }

 private:
  uint32_t m_width, m_height;
};

}  // namespace

FakeTextureManager::FakeTextureManager() : m_previous(gTextureManager) { gTextureManager = this; }

FakeTextureManager::~FakeTextureManager() {
  for (auto& [name, entry] : entries)
    if (entry.texture) entry.texture->release();
  gTextureManager = m_previous;
}

ITexture* FakeTextureManager::getTexture(const std::string& name) {
  requested.push_back(name);
  overridesAtRequest.push_back(overrides);
  auto it = entries.find(name);
  if (it == entries.end() || !gRenderer) return nullptr;
  Entry& e = it->second;
  if (!e.texture) e.texture = gRenderer->createTexture(e.textureWidth, e.textureHeight, 1, TF_ARGB_8888, 1, name, nullptr);
  if (e.texture) e.texture->addRef();
  return e.texture;
}

ITextureDescription* FakeTextureManager::loadTextureFile(const std::string& fileName) {
  auto it = entries.find(fileName);
  return it == entries.end() ? nullptr : new FakeDescription(it->second.imageWidth, it->second.imageHeight);
}

bool FakeTextureManager::getFormatOverride(TextureFormat from, TextureFormat& to) {
  auto it = overrides.find(from);
  if (it == overrides.end()) return false;
  to = it->second;
  return true;
}

void MenuTest::SetUp() {
  RendererTest::SetUp();
  ASSERT_TRUE(start());
  files = std::make_unique<DiskFiles>();
  textures = new FakeTextureManager();
  menu::QuadBatch& batch = menu::quadBatch();
  batch.resetForPaint();
  batch.capturing = false;
  batch.blendEnabled = true;
  batch.depthFunction = -1;
  batch.setDefaultFilter(true);
  renderer->beginScene();
}

void MenuTest::TearDown() {
  menu::quadBatch().vertexCount = 0;
  menu::quadBatch().capturing = false;
  if (renderer) renderer->endScene();
  if (textures) textures->release();
  files.reset();
  RendererTest::TearDown();
}

}  // namespace orka::tes2::test
