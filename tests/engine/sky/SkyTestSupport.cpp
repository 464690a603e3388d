#include "SkyTestSupport.h"

#include <filesystem>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/sky/Sky.h"
#include "engine/sky/SkyModule.h"
#include "engine/sky/Weather.h"
#include "engine/world/WorldObject.h"
#include "platform/sys/Path.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::sky::test {

void SkyTest::SetUp() {
  tes2::test::RendererTest::SetUp();
  ASSERT_TRUE(start());
  files = std::make_unique<tes2::test::DiskFiles>();
  platform::clearPathCache();
  world = std::make_unique<world::test::WorldEnvironment>();
  objectTemplate = new world::test::FakeTemplate("Flare");
  static IModule* s_module = [] {
    IModule* module = createSkyModule();
    module->init();
    return module;
  }();
  (void)s_module;
  resetSky();
  resetWeather();
}

void SkyTest::TearDown() {
  // The sky holds the sun and the weather holds vertex blocks: both go first.
  resetSky();
  resetWeather();
  world.reset();
  objectTemplate->release();
  files.reset();
  tes2::test::RendererTest::TearDown();
}

std::string SkyTest::run(const std::string& lines) {
  io::OldConsole* console = io::getMainConsole();
  io::setCurrentConsole(console);
  std::string output;
  // The last line runs only once it is ended.
  const std::string text = !lines.empty() && lines.back() != '\n' ? lines + "\n" : lines;
  console->executeText(text, output, false, false, false, false, true);
  return output;
}

std::string SkyTest::readFile(const std::string& name) const {
  return orka::test::readWholeFile((std::filesystem::current_path() / name).string());
}

world::IObject* SkyTest::placeObject(const std::string& name) {
  auto* object = new world::PlayerObject(objectTemplate);
  object->setName(name);
  return object;
}

}  // namespace orka::tes2::sky::test
