#pragma once
// The effects world with a device renderer over the headless device, the
// sample mod's flare shader in the game folder, a texture manager reading
// Targa files and a hand-driven clock.
#include <memory>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "tests/engine/rend_dx8/RendererFixture.h"

namespace orka::tes2 {
class TextureManager;
}

namespace orka::tes2::effects::test {

extern double g_testSeconds;

class EffectsDrawTest : public EffectsTest {
 protected:
  EffectsDrawTest();
  ~EffectsDrawTest() override;
  void SetUp() override;
  void TearDown() override;

  // Device calls since mark that start with one of the prefixes.
  std::vector<std::string> callsSince(size_t mark, const std::vector<std::string>& prefixes) const;
  size_t mark() const;
  // A small opaque Targa file under the game folder.
  void writeTexture(const std::string& name);

  std::shared_ptr<d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer = nullptr;

 private:
  class Device;
  std::unique_ptr<Device> m_device;
  TextureManager* m_textures = nullptr;
};

}  // namespace orka::tes2::effects::test
