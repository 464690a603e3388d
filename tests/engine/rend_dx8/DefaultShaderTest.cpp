#include <gtest/gtest.h>

#include "RendererFixture.h"
#include "engine/rend/DefaultShader.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ShaderManager.h"

namespace orka::tes2::test {
namespace {

// Every texel of the default shader's texture, three bytes each.
std::vector<uint8_t> texels(DefaultShader& shader) {
  std::vector<uint8_t> out;
  auto* surface = static_cast<ITexture2D*>(shader.getTexture()->queryInterface(IID_ITexture2D));
  TextureLock lock;
  if (!surface || !surface->lock(nullptr, TF_RGB_888, 0, lock, 1)) return out;
  for (uint32_t y = 0; y < DefaultShader::c_edge; ++y) {
    const auto* row = static_cast<const uint8_t*>(lock.data) + y * static_cast<size_t>(lock.pitch);
    out.insert(out.end(), row, row + DefaultShader::c_edge * 3);
  }
  surface->unlock(0);
  return out;
}

TEST_F(RendererTest, DefaultShaderTextureHoldsTheColour) {
  ASSERT_TRUE(start());
  ShaderManager* manager = new ShaderManager();
  manager->setDefaultShaderSolidColor(1.0f, 0.5f, 0.0f);
  EXPECT_EQ(manager->getDefaultColor(), 0xFFFF7F00u);
  DefaultShader* shader = manager->getDefaultShader();
  ASSERT_NE(shader, nullptr);
  ASSERT_NE(shader->getTexture(), nullptr);
  auto* surface = static_cast<ITexture2D*>(shader->getTexture()->queryInterface(IID_ITexture2D));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->getFormat(), TF_RGB_888);
  std::vector<uint8_t> bytes = texels(*shader);
  ASSERT_EQ(bytes.size(), 128u * 128u * 3u);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    ASSERT_EQ(bytes[i], 0xFF) << i;
    ASSERT_EQ(bytes[i + 1], 0x7F) << i;
    ASSERT_EQ(bytes[i + 2], 0x00) << i;
  }

  // The test pattern: second byte 2x, third 2y, away from multiples of 3.
  ASSERT_TRUE(shader->fill(nullptr));
  bytes = texels(*shader);
  auto at = [&](uint32_t x, uint32_t y) { return &bytes[(y * 128 + x) * 3]; };
  EXPECT_EQ(at(4, 5)[0], 0);
  EXPECT_EQ(at(4, 5)[1], 8);
  EXPECT_EQ(at(4, 5)[2], 10);
  EXPECT_EQ(at(3, 5)[1], 0);
  EXPECT_EQ(at(4, 6)[2], 0);
  EXPECT_EQ(at(127, 127)[1], 254);

  // One pass, drawn through the state cache without a fault.
  EXPECT_EQ(shader->getPassCount(), 1);
  EXPECT_FALSE(shader->isTranslucent());
  shader->beginPass(0);
  shader->endPass(0);
  manager->release();
}

TEST(DefaultShaderTest, WithoutTexturesTheColourIsStillKept) {
  ShaderManager* manager = new ShaderManager();
  manager->setDefaultShaderSolidColor(0.0f, 0.0f, 1.0f);  // no renderer: no texture
  EXPECT_EQ(manager->getDefaultColor(), 0xFF0000FFu);
  ASSERT_NE(manager->getDefaultShader(), nullptr);
  EXPECT_EQ(manager->getDefaultShader()->getTexture(), nullptr);
  EXPECT_FALSE(manager->getDefaultShader()->fill(nullptr));
  manager->release();
}

}  // namespace
}  // namespace orka::tes2::test
