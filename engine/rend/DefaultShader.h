#pragma once
// The shader of every name no handler supplies: one pass that draws a
// 128 x 128 solid-colour texture ("RGB 888") with no culling.
#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2 {

class DefaultShader final : public RefCounted<IShader> {
 public:
  static constexpr uint32_t c_edge = 128;

  DefaultShader() = default;
  ~DefaultShader() override;
  DefaultShader(const DefaultShader&) = delete;
  DefaultShader& operator=(const DefaultShader&) = delete;

  IBase* queryInterface(InterfaceId iid) override;
  int getPassCount() override { return 1; }
  void beginPass(int pass) override;
  void endPass(int pass) override;
  bool isTranslucent() override { return false; }

  // Fills the texture with the colour (0xAARRGGBB; red, green, blue per texel),
  // or with the test pattern when colour is null. False when the texture
  // cannot be made or locked.
  bool fill(const uint32_t* colour);
  ITexture* getTexture() const { return m_texture; }

 private:
  ITexture* m_texture = nullptr;
};

}  // namespace orka::tes2
