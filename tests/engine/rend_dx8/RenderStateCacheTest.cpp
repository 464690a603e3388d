#include <fstream>
#include <functional>
#include <sstream>

#include "RendererFixture.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;
namespace RSC = RenderStateCache;

class PixelShader final : public RefCounted<IShaderProgram> {
 public:
  explicit PixelShader(uint32_t handle) : m_handle(handle) {}
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase || iid == IID_IShaderProgram ? this : nullptr; }
  uint32_t getHandle() override { return m_handle; }
  const std::vector<uint32_t>& getFunctionTokens() override { return m_tokens; }
  uint32_t* getHandleSlot() override { return &m_handle; }

 private:
  uint32_t m_handle;
  std::vector<uint32_t> m_tokens{1};
};

// A device texture, and a proxy that stands for whichever texture it is given.
class DeviceTexture final : public RefCounted<ITexture, IDeviceTexture> {
 public:
  explicit DeviceTexture(IDirect3DBaseTexture8* native) : m_native(native) {}
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IBase || iid == IID_ITexture) return static_cast<ITexture*>(this);
    return iid == IID_IDeviceTexture ? static_cast<IDeviceTexture*>(this) : nullptr;
  }
  uint32_t getType() override { return IID_ITexture2D; }
  IDirect3DBaseTexture8** getNativeTextureSlot() override { return &m_native; }
  IDirect3DSurface8* getSurfaceLevel(uint32_t) override { return nullptr; }

 private:
  IDirect3DBaseTexture8* m_native;
};

class Proxy final : public RefCounted<ITexture, ITextureProxy> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IBase || iid == IID_ITexture) return static_cast<ITexture*>(this);
    return iid == IID_ITextureProxy ? static_cast<ITextureProxy*>(this) : nullptr;
  }
  uint32_t getType() override { return IID_ITexture2D; }
  ITexture* getProxiedTexture() override { return target; }
  ITexture* target = nullptr;
};

class VertexShader final : public RefCounted<IShaderProgram> {
 public:
  VertexShader(uint32_t handle, bool programmable) : m_handle(handle) {
    if (programmable) m_tokens = {0xFFFE0101, 0x0000FFFF};
  }
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IShaderProgram || iid == IID_IDeviceVertexShader ? this : nullptr;
  }
  uint32_t getHandle() override { return m_handle; }
  const std::vector<uint32_t>& getFunctionTokens() override { return m_tokens; }
  uint32_t* getHandleSlot() override { return &m_handle; }

 private:
  uint32_t m_handle;
  std::vector<uint32_t> m_tokens;
};

class StateCacheTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_TRUE(start());
    renderer->beginScene();
  }
  void TearDown() override {
    renderer->endScene();
    RendererTest::TearDown();
  }

 public:
  void draw() { renderer->drawPrimitiveUP(4, 1, VFPosition, m_vertices); }
  float m_vertices[9] = {};
};

TEST_F(StateCacheTest, SequencesSendExactlyTheChangedStates) {
  uint32_t handle = 0;
  const uint32_t function[] = {0xFFFF0101, 0x0000FFFF};
  ASSERT_EQ(renderer->getDevice()->CreatePixelShader(function, &handle), D3D_OK);
  PixelShader shader(handle);
  const std::string draw = "DrawPrimitiveUP(4, 1, 12)";
  const std::string ps = "SetPixelShader(" + [&] {
    char t[16];
    std::snprintf(t, sizeof t, "0x%x", handle);
    return std::string(t);
  }() + ")";
  const struct {
    const char* name;
    std::function<void(StateCacheTest&)> steps;
    std::vector<std::string> expected;
  } cases[] = {
      {"pop replays the base value once",
       [](StateCacheTest& t) {
         RSC::pushStates();
         RSC::setAlphaBlendEnable(true);
         RSC::popStates();
         t.draw();
         t.draw();
       },
       {"SetRenderState(27, 1)", "SetRenderState(27, 0)", draw, draw}},
      {"a set after the pop clears the replay",
       [](StateCacheTest& t) {
         RSC::pushStates();
         RSC::setAlphaBlendEnable(true);
         RSC::popStates();
         RSC::setAlphaBlendEnable(true);
         t.draw();
         RSC::setAlphaBlendEnable(false);
       },
       {"SetRenderState(27, 1)", draw, "SetRenderState(27, 0)"}},
      {"a value the device has is recorded but not sent",
       [](StateCacheTest& t) {
         RSC::pushStates();
         RSC::setAlphaBlendEnable(false);
         RSC::setDepthFunc(D3DCMP_LESSEQUAL);
         RSC::popStates();
         t.draw();
       },
       {draw}},
      {"a locked pop waits for the unlock",
       [](StateCacheTest& t) {
         RSC::pushStates();
         RSC::setDepthFunc(D3DCMP_LESS);
         RSC::lockStates();
         RSC::popStates();
         t.draw();
         RSC::unlockStates();
         t.draw();
       },
       {"SetRenderState(23, 2)", draw, "SetRenderState(23, 4)", draw}},
      {"the pixel shader waits for the next apply, locked or not",
       [&](StateCacheTest& t) {
         EXPECT_TRUE(RSC::setPixelShaderDirect(&shader));
         EXPECT_FALSE(RSC::setPixelShaderDirect(&shader));
         RSC::lockStates();
         RSC::unlockStates();
         t.draw();
         EXPECT_TRUE(RSC::setPixelShaderDirect(nullptr));
       },
       {ps, draw}},
      {"nested blocks replay the topmost remaining value",
       [](StateCacheTest& t) {
         RSC::pushStates();
         RSC::setCullMode(D3DCULL_NONE);
         RSC::pushStates();
         RSC::setCullMode(D3DCULL_CW);
         RSC::setFogColor(Color32{0x12345678});
         RSC::popStates();
         t.draw();
         RSC::popStates();
         t.draw();
       },
       {"SetRenderState(22, 1)", "SetRenderState(22, 2)", "SetRenderState(34, 305419896)", "SetRenderState(22, 1)",
        "SetRenderState(34, 16777215)", draw, "SetRenderState(22, 3)", draw}},
      {"a state marked by hand without a device meaning is reported",
       [](StateCacheTest& t) {
         rend::markStateDirty(SBackMaterial);
         DirtyIndexList::add(SBackMaterial);
         DirtyIndexList::add(STextureAlphaKill0);  // recorded by no block: dropped silently
         t.draw();
         EXPECT_EQ(countLog("Missing default state SBackMaterial (27)"), 1);
         EXPECT_EQ(capturedLog().size(), 1u);
       },
       {draw}},
      {"direct setters send only on change and record nothing",
       [](StateCacheTest& t) {
         EXPECT_FALSE(RSC::setZWrite(true));
         EXPECT_TRUE(RSC::setZWrite(false));
         RSC::pushStates();
         RSC::popStates();
         t.draw();
       },
       {"SetRenderState(14, 0)", draw}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RSC::init();
    capturedLog().clear();
    const size_t mark = control->calls.size();
    c.steps(*this);
    EXPECT_EQ(callsSince(mark, {"SetRenderState", "SetPixelShader", "Draw"}), c.expected);
    EXPECT_EQ(RSC::getDepth(), 1u);
  }
}

TEST_F(StateCacheTest, InitSendsEveryDefaultInOrder) {
  const size_t mark = control->calls.size();
  RSC::init();
  std::ifstream golden("fixtures/state_cache_init.txt");
  ASSERT_TRUE(golden.good());
  std::vector<std::string> expected;
  for (std::string line; std::getline(golden, line);) expected.push_back(line);
  EXPECT_EQ(std::vector<std::string>(control->calls.begin() + static_cast<long>(mark), control->calls.end()), expected);

  // Setting a default again sends nothing.
  const size_t after = control->calls.size();
  RSC::setAlphaBlendEnable(false);
  RSC::setTexture(0, nullptr);
  EXPECT_EQ(control->calls.size(), after);
}

TEST_F(StateCacheTest, TexturesResolveThroughProxiesAtEveryReplay) {
  IDirect3DTexture8 *a = nullptr, *b = nullptr;
  ASSERT_EQ(renderer->getDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a), D3D_OK);
  ASSERT_EQ(renderer->getDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b), D3D_OK);
  DeviceTexture first(a), second(b);
  Proxy proxy;
  proxy.target = &first;
  size_t mark = control->calls.size();
  RSC::pushStates();
  RSC::setTexture(1, &proxy);
  RSC::popStates();
  draw();
  RSC::pushStates();
  RSC::setTexture(1, &proxy);
  proxy.target = &second;
  RSC::pushStates();
  RSC::setTexture(1, nullptr);
  RSC::popStates();
  draw();
  auto calls = callsSince(mark, {"SetTexture("});
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].substr(0, 15), "SetTexture(1, #");
  EXPECT_EQ(calls[1], "SetTexture(1, null)");
  EXPECT_EQ(calls[2], calls[0]);
  EXPECT_EQ(calls[3], "SetTexture(1, null)");
  EXPECT_EQ(calls[4].substr(0, 15), "SetTexture(1, #");
  EXPECT_NE(calls[4], calls[0]);  // the replay bound the proxy's new texture
  RSC::popStates();
  a->Release();
  b->Release();
}

// With the pass-through switch every set reaches the device, repeats too;
// the device counts the sets and the draws whether or not it records.
TEST_F(StateCacheTest, PassThroughSendsEverySetAndTheDeviceCountsSetsAndDraws) {
  IDirect3DTexture8* native = nullptr;
  ASSERT_EQ(renderer->getDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &native), D3D_OK);
  DeviceTexture texture(native);
  auto repeatSets = [&] {
    for (int i = 0; i < 3; ++i) {
      RSC::setAlphaBlendEnable(true);
      RSC::setCullMode(D3DCULL_CW);
      RSC::setTexture(0, &texture);
      draw();
    }
  };
  for (bool passThrough : {false, true}) {
    RSC::setPassThrough(passThrough);
    EXPECT_EQ(RSC::isPassThrough(), passThrough);
    const size_t mark = control->calls.size();
    const uint64_t states = control->stateCalls, draws = control->drawCalls;
    repeatSets();
    const size_t sent = passThrough ? 3 : 1;
    EXPECT_EQ(callsSince(mark, {"SetRenderState(27, "}).size(), sent) << passThrough;
    EXPECT_EQ(callsSince(mark, {"SetRenderState(22, "}).size(), sent) << passThrough;
    EXPECT_EQ(callsSince(mark, {"SetTexture(0, "}).size(), sent) << passThrough;
    EXPECT_EQ(control->drawCalls - draws, 3u) << passThrough;
    const std::vector<std::string> stateSets = {"SetRenderState(", "SetTextureStageState(", "SetTexture(",
                                                "SetTransform(",   "SetVertexShader(",      "SetPixelShader(",
                                                "SetMaterial(",    "SetLight(",             "LightEnable("};
    EXPECT_EQ(control->stateCalls - states, callsSince(mark, stateSets).size()) << passThrough;
    // The second round starts from what the first left on the device.
    RSC::setAlphaBlendEnable(false);
    RSC::setCullMode(D3DCULL_CCW);
    RSC::setTexture(0, nullptr);
  }
  RSC::setPassThrough(false);
  control->recording = false;
  const uint64_t draws = control->drawCalls;
  draw();
  EXPECT_EQ(control->drawCalls, draws + 1);
  native->Release();
}

TEST_F(StateCacheTest, StackLimitsAreRefusedWithAMessage) {
  for (int i = 0; i < 15; ++i) RSC::pushStates();
  EXPECT_EQ(RSC::getDepth(), 15u);
  EXPECT_EQ(countLogPrefix("RenderStateCache: state block stack full"), 1);
  RSC::setAlphaBlendEnable(true);
  RSC::popStates();  // absorbs the refused push: the block stays
  EXPECT_EQ(RSC::getDepth(), 15u);
  for (int i = 0; i < 14; ++i) RSC::popStates();
  EXPECT_EQ(RSC::getDepth(), 1u);
  RSC::popStates();
  EXPECT_EQ(RSC::getDepth(), 1u);
  EXPECT_EQ(countLog("RenderStateCache: the base state block cannot be popped"), 1);
  size_t mark = control->calls.size();
  draw();
  EXPECT_EQ(callsSince(mark, {"SetRenderState(27"}), std::vector<std::string>{"SetRenderState(27, 0)"});
}

TEST_F(StateCacheTest, StateNamesForTheLog) {
  const struct {
    uint32_t state;
    const char* name;
  } cases[] = {{27, "SBackMaterial"},       {52, "SLight"},         {53, "Unknown State 53"},
               {60, "SLightEnable"},        {71, "STexture2"},      {108, "STextureAlphaKill3"},
               {36, "Unknown State 36"},    {127, "SLineAntialiasingEnable"}, {200, "Unknown State 200"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    RSC::printStateName(out, c.state);
    EXPECT_EQ(out.str(), c.name);
  }
}

}  // namespace
}  // namespace orka::tes2::test

namespace orka::tes2::test {
namespace {

TEST_F(StateCacheTest, ProgrammableShadersSwitchSoftwareProcessingWhenTheDeviceLacksThem) {
  const uint32_t declaration[] = {0x20000000, 0xFFFFFFFF};
  const uint32_t function[] = {0xFFFE0101, 0x0000FFFF};
  uint32_t handle = 0;
  ASSERT_EQ(renderer->getDevice()->CreateVertexShader(declaration, function, &handle, 0), D3D_OK);
  VertexShader programmable(handle, true);
  renderer->setHWProgramableTransformEnabled(false);  // the device cannot run it
  size_t mark = control->calls.size();
  RSC::setVertexShaderObject(&programmable);
  draw();  // a bound shader object keeps the draw from binding a vertex format
  RSC::setVertexShaderObject(nullptr);
  draw();
  char shader[32];
  std::snprintf(shader, sizeof shader, "SetVertexShader(0x%x)", handle);
  EXPECT_EQ(callsSince(mark, {"SetRenderState(153", "SetVertexShader", "Draw"}),
            (std::vector<std::string>{"SetRenderState(153, 1)", shader, "DrawPrimitiveUP(4, 1, 12)",
                                      "SetRenderState(153, 0)", "SetVertexShader(0x2)", "DrawPrimitiveUP(4, 1, 12)"}));
  EXPECT_FALSE(RSC::vertexShaderBinding().softwareProcessing);
  EXPECT_EQ(RSC::vertexShaderBinding().handle, D3DFVF_XYZ);
}

}  // namespace
}  // namespace orka::tes2::test
