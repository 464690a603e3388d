#include "EffectsDrawSupport.h"

#include "engine/io/IoClock.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "tests/common/TempDir.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2::effects::test {

double g_testSeconds = 0.0;

namespace {
double testSeconds() { return g_testSeconds; }
}  // namespace

// The renderer fixture's set-up and tear-down, run inside the effects fixture.
class EffectsDrawTest::Device final : public tes2::test::RendererTest {
 public:
  void up() { SetUp(); }
  bool startRenderer() { return start(); }
  void down() { TearDown(); }
  std::vector<std::string> calls(size_t mark, const std::vector<std::string>& prefixes) const {
    return callsSince(mark, prefixes);
  }
  using RendererTest::control;
  using RendererTest::renderer;

 private:
  void TestBody() override {}
};

EffectsDrawTest::EffectsDrawTest() = default;
EffectsDrawTest::~EffectsDrawTest() = default;

void EffectsDrawTest::SetUp() {
  EffectsTest::SetUp();
  writeFile("Shaders/FlareShader.vs",
            orka::test::readWholeFile(std::string(EFFECTS_MODS_DIR) + "/Shaders/FlareShader.vs"));
  m_device = std::make_unique<Device>();
  m_device->up();
  ASSERT_TRUE(m_device->startRenderer());
  control = m_device->control;
  renderer = m_device->renderer;
  m_textures = new TextureManager();
  auto* targa = new TargaHandler();
  m_textures->addHandler(targa);
  targa->release();
  g_testSeconds = 0.0;
  io::setSystemTimeSource(&testSeconds);
}

void EffectsDrawTest::TearDown() {
  io::setSystemTimeSource(nullptr);
  // Objects and templates hold shaders and textures: the world goes before the renderer.
  EffectsTest::TearDown();
  if (m_textures) m_textures->release();
  m_textures = nullptr;
  if (m_device) m_device->down();
}

std::vector<std::string> EffectsDrawTest::callsSince(size_t mark, const std::vector<std::string>& prefixes) const {
  return m_device->calls(mark, prefixes);
}

size_t EffectsDrawTest::mark() const { return control->calls.size(); }

void EffectsDrawTest::writeTexture(const std::string& name) {
  writeFile(name, tes2::test::tgaHeader(2, 2, 2, 32, 0) + std::string(16, char(200)));
}

}  // namespace orka::tes2::effects::test
