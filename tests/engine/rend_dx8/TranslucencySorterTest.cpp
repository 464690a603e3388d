// The translucency sorter and sprite batches on the headless device: order,
// batching, vertex bytes, parts of large batches, point sprites and failures.
#include <cmath>
#include <cstring>

#include "RendererFixture.h"
#include "engine/core/RefCounted.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/SpriteBatch.h"
#include "engine/rend/TranslucencySorter.h"

namespace orka::tes2::test {

using namespace orka::d3d8;

namespace {

std::vector<std::string> g_events;

struct NamedSprite : SpriteElement {
  std::string name;
  void flush(TranslucencySorter& sorter) override {
    g_events.push_back("flush " + name);
    SpriteElement::flush(sorter);
  }
};

struct NamedItem : TranslucentItem {
  std::string name;
  void flush(TranslucencySorter&) override { g_events.push_back("flush " + name); }
  void draw(TranslucencySorter&) override { g_events.push_back("draw " + name); }
};

// Vertex programs by name; handles count up from 0x101 in creation order.
class FakeProgram final : public RefCounted<IShaderProgram> {
 public:
  explicit FakeProgram(uint32_t handle) : m_handle(handle) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IShaderProgram || iid == IID_IDeviceVertexShader ? this : nullptr;
  }
  uint32_t getHandle() override { return m_handle; }
  const std::vector<uint32_t>& getFunctionTokens() override { return m_tokens; }
  uint32_t* getHandleSlot() override { return &m_handle; }

 private:
  uint32_t m_handle;
  std::vector<uint32_t> m_tokens{1};
};

std::vector<std::string> g_programs;
bool g_refuseSprite = false;

class FakeProgramCache final : public IShaderProgramCache {
 public:
  IShaderProgram* createVertexShader(const std::string& name, const std::vector<VertexFormat>& streams) override {
    g_programs.push_back(name + (streams == std::vector<VertexFormat>{0x22441} ? "" : " (other streams)"));
    if (g_refuseSprite) return nullptr;
    return new FakeProgram(0x101 + 2 * static_cast<uint32_t>(g_programs.size() - 1));
  }
  IShaderProgram* createPixelShader(const std::string&) override { return nullptr; }
  int getLiveVertexShaderCount() override { return 0; }
  int getLivePixelShaderCount() override { return 0; }
};

class SorterTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    g_events.clear();
    g_programs.clear();
    g_refuseSprite = false;
    RendererPartFactories parts;
    parts.programCache = [](IPCRenderer&) -> std::unique_ptr<IShaderProgramCache> {
      return std::make_unique<FakeProgramCache>();
    };
    setRendererPartFactories(parts);
  }
  void bringUp() {
    ASSERT_TRUE(start());
    renderer->beginScene();
  }
  void addSprite(NamedSprite& s, const char* name, const SpriteMaterial* material, float distance) {
    s.name = name;
    s.material = material;
    s.sortKey = distance;
    renderer->addTranslucent(&s, 100.0f, -1.0f);
  }
  // Draws the pass and answers the device calls it made.
  std::vector<std::string> drawPass(const std::vector<std::string>& prefixes) {
    const size_t mark = control->calls.size();
    renderer->drawTranslucent(&view);
    return callsSince(mark, prefixes);
  }
  std::vector<uint8_t> spriteBytes(uint32_t count, uint32_t bytesPerSprite) {
    auto* sorter = dynamic_cast<TranslucencySorter*>(sorterOf());
    return blockBytes(sorter->spriteVertexBlock(), count * bytesPerSprite);
  }
  ITranslucencySorter* sorterOf() { return renderer->getTranslucencySorter(); }

  RenderView view;
  SpriteMaterial a, b;
};

float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  float f;
  std::memcpy(&f, bytes.data() + offset, 4);
  return f;
}

TEST_F(SorterTest, ConsecutiveSpritesOfOneMaterialShareABatch) {
  bringUp();
  NamedSprite s[5];
  const char* names[5] = {"A1", "A2", "A3", "B4", "A5"};
  const SpriteMaterial* materials[5] = {&a, &a, &a, &b, &a};
  for (int i = 0; i < 5; ++i) addSprite(s[i], names[i], materials[i], 90.0f - 10.0f * float(i));
  const auto draws = drawPass({"DrawIndexedPrimitive"});
  EXPECT_EQ(g_events, (std::vector<std::string>{"flush A1", "flush B4", "flush A5"}));
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_NE(draws[0].find(", 6)"), std::string::npos) << draws[0];  // three quads, six triangles
  EXPECT_NE(draws[1].find(", 2)"), std::string::npos) << draws[1];
  // The pass empties the sorter.
  EXPECT_EQ(dynamic_cast<TranslucencySorter*>(sorterOf())->itemCount(), 0u);
}

TEST_F(SorterTest, OfTwoSpritesAtOneDistanceTheLaterDrawsFirst) {
  bringUp();
  NamedSprite first, later, keyed;
  SpriteMaterial c;
  addSprite(first, "first", &a, 30.0f);
  addSprite(later, "later", &b, 30.0f);
  keyed.name = "keyed5";
  keyed.material = &c;
  renderer->addTranslucent(&keyed, 100.0f, 5.0f);  // below every distance key
  EXPECT_EQ(drawPass({"DrawIndexedPrimitive"}).size(), 3u);
  EXPECT_EQ(g_events, (std::vector<std::string>{"flush later", "flush first", "flush keyed5"}));
}

TEST_F(SorterTest, OrderFarToNear) {
  bringUp();
  struct Case {
    const char* name;
    float distance;
    float key;  // -1: by distance
  };
  // Added in this order; drawn far to near, the later of equal keys first,
  // the explicit key 5 after everything keyed by distance (keys 10 and up).
  const Case cases[] = {{"near", 0.0f, -1}, {"keyed5", 0, 5},      {"mid1", 50.0f, -1},
                        {"mid2", 50.0f, -1}, {"beyond", 300.0f, -1}, {"far", 99.0f, -1}};
  NamedItem items[6];
  for (int i = 0; i < 6; ++i) {
    items[i].name = cases[i].name;
    items[i].flags = 1 | (TKSelfDrawing << 1);
    items[i].sortKey = cases[i].distance;
    renderer->addTranslucent(&items[i], 100.0f, cases[i].key);
  }
  EXPECT_FLOAT_EQ(items[2].sortKey, 10.0f + 1014.0f * 0.5f);
  EXPECT_EQ(items[1].sortKey, 0.0f);  // an explicit key leaves the item unchanged
  drawPass({});
  EXPECT_EQ(g_events, (std::vector<std::string>{"draw beyond", "draw far", "draw mid2", "draw mid1", "draw near",
                                                "draw keyed5"}));
}

TEST_F(SorterTest, WalkHandsOpenWorkToItsOwner) {
  bringUp();
  NamedSprite s0, s1, s3, s5;
  NamedItem self, head;
  self.name = "Self";
  head.name = "Head";
  addSprite(s0, "S0", &a, 90);
  addSprite(s1, "S1", &a, 80);
  self.sortKey = 70;
  renderer->addTranslucentKindA(&self, 100.0f);
  addSprite(s3, "S3", &a, 60);
  head.sortKey = 50;
  renderer->addTranslucentKindB(&head, 100.0f);
  addSprite(s5, "S5", &b, 40);
  EXPECT_EQ(self.kind(), uint32_t{TKSelfDrawing});
  EXPECT_EQ(head.kind(), uint32_t{TKBatchHead});
  drawPass({});
  EXPECT_EQ(g_events, (std::vector<std::string>{"flush S0", "draw Self", "flush S3", "flush Head", "flush Head",
                                                "flush S5"}));
}

TEST_F(SorterTest, EmptyFrameTouchesNothing) {
  bringUp();
  EXPECT_TRUE(drawPass({}).empty());
}

TEST_F(SorterTest, PassStatesConstantsAndRestoredStates) {
  bringUp();
  NamedSprite s;
  a.variant = 3;
  addSprite(s, "S", &a, 10);
  const auto calls = drawPass({"SetRenderState", "SetVertexShaderConstant", "SetVertexShader(", "Draw"});
  auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
  EXPECT_TRUE(has("SetRenderState(22, 1)"));   // cull none
  EXPECT_TRUE(has("SetRenderState(27, 1)"));   // alpha blending
  EXPECT_TRUE(has("SetRenderState(15, 1)"));   // alpha test
  EXPECT_TRUE(has("SetRenderState(25, 5)"));   // greater
  EXPECT_TRUE(has("SetVertexShaderConstant(0, 4)"));
  EXPECT_TRUE(has("SetVertexShaderConstant(4, 4)"));
  EXPECT_TRUE(has("SetVertexShaderConstant(8, 1)"));
  EXPECT_TRUE(has("SetVertexShaderConstant(9, 1)"));
  EXPECT_FALSE(has("SetVertexShaderConstant(10, 1)"));  // fog is off
  // Slot 3 is the second program made: "Shaders/SpriteLighting".
  EXPECT_TRUE(has("SetVertexShader(0x103)"));
}

TEST_F(SorterTest, ShaderTableIsMadeInOrder) {
  bringUp();
  EXPECT_EQ(g_programs, (std::vector<std::string>{"Shaders/Sprite", "Shaders/SpriteLighting", "Shaders/SpriteUVRot",
                                                  "Shaders/SpriteUVRotLighting", "Shaders/SpriteFog",
                                                  "Shaders/SpritePointSprite"}));
  auto* sorter = dynamic_cast<TranslucencySorter*>(sorterOf());
  for (uint32_t slot : {0u, 6u, 7u}) EXPECT_EQ(sorter->spriteShader(slot), nullptr) << slot;
  EXPECT_EQ(sorter->spriteShader(8)->getHandle(), 0x10bu);
}

TEST_F(SorterTest, MissingSpriteProgramMakesNoVariant) {
  g_refuseSprite = true;
  bringUp();
  EXPECT_EQ(g_programs, std::vector<std::string>{"Shaders/Sprite"});
  EXPECT_EQ(countLog("warning  :Shaders/Sprite vertex shader not created"), 1);
  // A batch with an empty slot still draws, without a vertex shader.
  NamedSprite s;
  addSprite(s, "S", &a, 10);
  EXPECT_EQ(drawPass({"DrawIndexedPrimitive"}).size(), 1u);
}

TEST_F(SorterTest, SpriteVertexBytes) {
  bringUp();
  NamedSprite s;
  s.position = Vec3(1, 2, 3);
  s.colour = 0x80402010u;
  s.width = 0.5f;
  s.height = 2.0f;
  s.angle = 3000.0f;  // drawn as 1000
  s.cellsPerSide = 4;
  s.cellSize = 0.25f;
  s.phase = 0.5f;  // cell 2 of the first row
  addSprite(s, "S", &a, 10);
  drawPass({});
  const auto bytes = spriteBytes(1, 176);
  ASSERT_EQ(bytes.size(), 176u);
  const float corners[4][2] = {{-0.5f, 2}, {0.5f, 2}, {0.5f, -2}, {-0.5f, -2}};
  const float uv[4][2] = {{0.5f, 0}, {0.75f, 0}, {0.75f, 0.25f}, {0.5f, 0.25f}};
  for (int c = 0; c < 4; ++c) {
    const size_t v = size_t(c) * 44;
    EXPECT_EQ(floatAt(bytes, v), 1.0f);
    EXPECT_EQ(floatAt(bytes, v + 8), 3.0f);
    uint32_t colour;
    std::memcpy(&colour, bytes.data() + v + 12, 4);
    EXPECT_EQ(colour, 0x80402010u);
    EXPECT_EQ(floatAt(bytes, v + 16), corners[c][0]) << c;
    EXPECT_EQ(floatAt(bytes, v + 20), corners[c][1]) << c;
    EXPECT_EQ(floatAt(bytes, v + 24), std::sin(1000.0f));
    EXPECT_EQ(floatAt(bytes, v + 28), std::cos(1000.0f));
    EXPECT_EQ(floatAt(bytes, v + 32), uv[c][0]) << c;
    EXPECT_EQ(floatAt(bytes, v + 36), uv[c][1]) << c;
    EXPECT_EQ(floatAt(bytes, v + 40), 0.0f);
  }
}

TEST_F(SorterTest, PlainAndStandingSpriteCorners) {
  SpriteElement s;
  s.width = 1.0f;
  s.height = 3.0f;
  s.phase = 0.7f;
  uint8_t bytes[176];
  std::vector<uint8_t> v;
  writeSpriteVertices(s, 1, bytes);
  v.assign(bytes, bytes + 176);
  const float plainUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(floatAt(v, c * 44 + 32), plainUv[c][0]);
    EXPECT_EQ(floatAt(v, c * 44 + 36), plainUv[c][1]);
    EXPECT_EQ(floatAt(v, c * 44 + 40), 0.7f);  // the phase when not animated
  }
  for (uint32_t variant : {4u, 5u}) {
    writeSpriteVertices(s, variant, bytes);
    v.assign(bytes, bytes + 176);
    const float corners[4][2] = {{-1, 6}, {1, 6}, {1, -0.0001f}, {-1, -0.0001f}};
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(floatAt(v, c * 44 + 16), corners[c][0]);
      EXPECT_EQ(floatAt(v, c * 44 + 20), corners[c][1]);
    }
  }
}

TEST_F(SorterTest, FiveThousandSpritesAllReachTheDevice) {
  bringUp();
  std::vector<NamedSprite> sprites(5000);
  for (size_t i = 0; i < sprites.size(); ++i) addSprite(sprites[i], "S", &a, 50.0f);
  const auto draws = drawPass({"DrawIndexedPrimitive"});
  // Parts that fit the 524,288-byte ring: 2,978 sprites, then 2,022.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_NE(draws[0].find(", 5956)"), std::string::npos) << draws[0];
  EXPECT_NE(draws[1].find(", 4044)"), std::string::npos) << draws[1];
  EXPECT_EQ(countLogPrefix("Translucency sorter failed"), 0);
  EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(SorterTest, PointSpritesDrawAPointList) {
  bringUp();
  a.variant = c_pointSpriteVariant;
  NamedSprite s[3];
  for (int i = 0; i < 3; ++i) {
    s[i].position = Vec3(float(i), 0, 0);
    s[i].width = 0.25f;
    addSprite(s[i], "P", &a, 40.0f - float(i));
  }
  const auto calls = drawPass({"Draw", "SetTexture(0"});
  EXPECT_EQ(calls, std::vector<std::string>{"DrawPrimitive(1, 0, 3)"});  // and no stage-0 texture
  const auto bytes = spriteBytes(3, 44);
  ASSERT_EQ(bytes.size(), 132u);
  EXPECT_EQ(floatAt(bytes, 0), 0.0f);
  EXPECT_EQ(floatAt(bytes, 44), 1.0f);
  EXPECT_EQ(floatAt(bytes, 44 + 16), 0.25f);
  EXPECT_EQ(floatAt(bytes, 44 + 20), 0.25f);
}

TEST_F(SorterTest, FailedLockDropsTheBatch) {
  bringUp();
  NamedSprite s, t;
  addSprite(s, "S", &a, 10);
  addSprite(t, "T", &b, 5);
  control->failNext("Lock", D3DERR_INVALIDCALL);
  const auto draws = drawPass({"DrawIndexedPrimitive"});
  EXPECT_EQ(countLog("Translucency sorter failed to lock dynamic index buffer!!"), 1);
  EXPECT_EQ(draws.size(), 1u);  // only the second batch
  EXPECT_EQ(g_events, (std::vector<std::string>{"flush S", "flush T"}));
}

TEST_F(SorterTest, BlendFactorsAreSentOnlyWhenTheyChange) {
  bringUp();
  b.sourceBlend = D3DBLEND_ONE;
  b.destBlend = D3DBLEND_ONE;
  SpriteMaterial c = a;
  NamedSprite s[3];
  addSprite(s[0], "A", &a, 30);
  addSprite(s[1], "C", &c, 20);  // another material with a's factors
  addSprite(s[2], "B", &b, 10);
  const auto calls = drawPass({"SetRenderState(19", "SetRenderState(20"});
  EXPECT_EQ(calls, (std::vector<std::string>{"SetRenderState(19, 5)", "SetRenderState(20, 6)",
                                             "SetRenderState(19, 2)", "SetRenderState(20, 2)"}));
}

}  // namespace

}  // namespace orka::tes2::test
