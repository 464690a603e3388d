#pragma once
// Takes down a world a test fixture made: its objects, templates and pools,
// then the class registry it ran on, giving back the one before.
#include "engine/core/ClassManager.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world::test {

inline void endTestWorld(IClassManager* registry, IClassManager* previousRegistry) {
  if (g_objectManager) {
    g_objectManager->removeAllObjects();
    g_objectManager->release();
  }
  g_objectManager = nullptr;
  if (g_objectTemplateManager) {
    g_objectTemplateManager->deleteAllTemplates();
    g_objectTemplateManager->release();
  }
  g_objectTemplateManager = nullptr;
  releaseWorldObjectPools();
  registry->release();
  g_classManager = previousRegistry;
}

}  // namespace orka::tes2::world::test
