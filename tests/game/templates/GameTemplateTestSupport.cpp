#include "tests/game/templates/GameTemplateTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/Skeleton.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks::test {

using namespace tes2;

void GameTemplateTest::SetUp() {
  ToolFolderTest::SetUp();
  IModule* module = createGameTemplateModule();
  g_classManager->registerModule(module);
  module->release();
  // The dictionary keeps commands for the whole run: they go in once. The
  // module's constants stay out, so the module's own test finds them undefined.
  static bool registered = false;
  if (!registered) {
    consoleDictionary().registerCommands(gameTemplateCommandList());
    registered = true;
  }
  registerGameTemplateTypes();
  geom::createSkeletonPools();
}

void GameTemplateTest::TearDown() {
  ToolFolderTest::TearDown();
  geom::releaseSkeletonPools();
}

bool GameTemplateTest::fileExists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::path(m_root) / name);
}

}  // namespace orka::ks::test
