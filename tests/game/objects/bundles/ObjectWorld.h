#pragma once
// The template world with what the game's objects need besides: their pools,
// the skeleton pools, an animation state machine and files served from memory.
#include <memory>
#include <string>

#include "engine/core/Vec.h"
#include "engine/world/IObject.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {

class ObjectWorld : public TemplateScriptWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new object of the named template; null when none was made.
  static tes2::world::IObject* make(const std::string& templateName);
  // Destroys every object made with make.
  void releaseObjects();

  std::unique_ptr<orka::test::MemoryFileManager> files;
};

// A skeleton file of root bones at those positions, named as given.
std::string skeletonFile(std::initializer_list<std::pair<const char*, tes2::Vec3>> bones);

}  // namespace orka::ks::test
