#pragma once
// What the sky tests share: a device renderer on the headless device, a
// fresh object manager, a disk folder behind the file manager, the sky and
// weather commands registered, and a new sky and weather data base per test.
#include <memory>
#include <string>

#include "tests/engine/rend_dx8/RendererFixture.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::sky::test {

class SkyTest : public tes2::test::RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs lines as a script of the main console; returns its output.
  std::string run(const std::string& lines);
  std::string readFile(const std::string& name) const;
  // A world object of that name, made from objectTemplate.
  world::IObject* placeObject(const std::string& name);

  std::unique_ptr<tes2::test::DiskFiles> files;
  std::unique_ptr<world::test::WorldEnvironment> world;
  world::test::FakeTemplate* objectTemplate = nullptr;
};

}  // namespace orka::tes2::sky::test
