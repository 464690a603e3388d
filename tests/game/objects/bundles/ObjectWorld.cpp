#include "tests/game/objects/bundles/ObjectWorld.h"

#include <vector>

#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/Skeleton.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/GameObjectPools.h"

namespace orka::ks::test {

namespace {

std::vector<tes2::world::IObject*> s_made;

template <class T>
void put(std::string& out, T value) {
  // Little-endian, as the machines running the tests are.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

void ObjectWorld::SetUp() {
  TemplateScriptWorld::SetUp();
  files = std::make_unique<orka::test::MemoryFileManager>();
  createGameObjectPools();
  tes2::geom::createSkeletonPools();
  tes2::geom::initAnimationStateMachine();
}

void ObjectWorld::TearDown() {
  releaseObjects();
  tes2::geom::destroyAnimationStateMachine();
  files.reset();
  TemplateScriptWorld::TearDown();
}

tes2::world::IObject* ObjectWorld::make(const std::string& templateName) {
  tes2::world::IObjectTemplate* t = find(templateName);
  tes2::world::IObject* object = t ? t->createObject() : nullptr;
  if (object) s_made.push_back(object);
  return object;
}

void ObjectWorld::releaseObjects() {
  // Destroying a root takes its parts along; parts made directly go on their own.
  for (tes2::world::IObject* object : s_made) object->destroy();
  s_made.clear();
}

std::string skeletonFile(std::initializer_list<std::pair<const char*, tes2::Vec3>> bones) {
  std::string out;
  put<int32_t>(out, 1);
  put<int32_t>(out, static_cast<int32_t>(bones.size()));
  for (const auto& [name, position] : bones) {
    const std::string text(name);
    put<uint16_t>(out, static_cast<uint16_t>(text.size() + 1));
    out.append(text.c_str(), text.size() + 1);
    put<uint16_t>(out, 0xFFFF);
    const float translation[3] = {position.x, position.y, position.z};
    for (int column = 0; column < 3; ++column) {
      for (int row = 0; row < 3; ++row) put<float>(out, row == column ? 1.0f : 0.0f);
      put<float>(out, translation[column]);
    }
  }
  return out;
}

}  // namespace orka::ks::test
