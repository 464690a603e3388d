#pragma once
// Takes down a world a test fixture made: its objects, templates and pools,
// then the class registry it ran on, giving back the ones before. A program
// set-up run earlier in the same test process may own those: they stay its.
#include "engine/core/ClassManager.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world::test {

struct PreviousWorld {
  IClassManager* registry = g_classManager;
  IObjectManager* objects = g_objectManager;
  IObjectTemplateManager* templates = g_objectTemplateManager;
};

inline void endTestWorld(IClassManager* registry, const PreviousWorld& previous) {
  if (g_objectManager) {
    g_objectManager->removeAllObjects();
    g_objectManager->release();
  }
  g_objectManager = previous.objects;
  if (g_objectTemplateManager) {
    g_objectTemplateManager->deleteAllTemplates();
    g_objectTemplateManager->release();
  }
  g_objectTemplateManager = previous.templates;
  releaseWorldObjectPools();
  registry->release();
  g_classManager = previous.registry;
}

}  // namespace orka::tes2::world::test
