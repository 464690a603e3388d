// The sorter with the real program cache and the sample mod's sprite programs:
// every variant is made, and batches bind them on the headless device.
#include "RendererFixture.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/SpriteBatch.h"
#include "engine/rend/TranslucencySorter.h"
#include "tests/engine/rend_dx8/SampleShaderFolder.h"

namespace orka::tes2::test {

namespace {

class SpriteProgramsTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(m_shaders.enter("orka-sprite-programs"));
  }
  void TearDown() override {
    RendererTest::TearDown();
    m_shaders.leave();
  }
  SampleShaderFolder m_shaders;
};

TEST_F(SpriteProgramsTest, EveryVariantIsMadeAndBound) {
  ASSERT_TRUE(start());
  auto* sorter = dynamic_cast<TranslucencySorter*>(renderer->getTranslucencySorter());
  ASSERT_NE(sorter, nullptr);
  for (uint32_t slot = 0; slot < c_spriteShaderSlots; ++slot) {
    const bool made = slot != 0 && slot != 6 && slot != 7;
    EXPECT_EQ(sorter->spriteShader(slot) != nullptr, made) << slot;
  }
  EXPECT_EQ(countLogPrefix("warning  :"), 0);

  renderer->beginScene();
  SpriteMaterial plain, point;
  point.variant = c_pointSpriteVariant;
  SpriteElement sprites[4];
  for (int i = 0; i < 4; ++i) {
    sprites[i].material = i < 2 ? &plain : &point;
    sprites[i].width = sprites[i].height = 0.5f;
    sprites[i].sortKey = 40.0f - float(i);
    renderer->addTranslucent(&sprites[i], 100.0f, -1.0f);
  }
  RenderView view;
  const size_t mark = control->calls.size();
  renderer->drawTranslucent(&view);
  const std::string sprite = "SetVertexShader(0x" + [&] {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", sorter->spriteShader(1)->getHandle());
    return std::string(hex);
  }() + ")";
  const auto calls = callsSince(mark, {"SetVertexShader(", "Draw"});
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], sprite);
  EXPECT_NE(calls[1].find("DrawIndexedPrimitive(4, "), std::string::npos) << calls[1];
  EXPECT_EQ(calls.back().rfind("DrawPrimitive(1, ", 0), 0u) << calls.back();  // two points
  EXPECT_NE(calls.back().find(", 2)"), std::string::npos) << calls.back();
  renderer->endScene();
}

}  // namespace

}  // namespace orka::tes2::test
