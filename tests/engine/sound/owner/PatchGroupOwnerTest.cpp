// A patch group placed and moved by its owner: the owner's transform, and the
// velocity of the physics node of the owner's root.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "tests/engine/sound/PatchGroupSupport.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::test {
namespace {

using namespace tes2;
using namespace tes2::sound;
using world::IObject;

class PatchGroupOwnerTest : public PatchGroupFixture {
 protected:
  void SetUp() override {
    PatchGroupFixture::SetUp();
    addFile("a.wav", makeWav(constantSamples(22050, 4000)));
    // Loaded before the world's own class registry takes over.
    set = load("newPatch\nload a.wav\nstereo\nloop\nrelativePosition 1/0/0\nload a.wav\nstereo\nloop\n");
    ASSERT_TRUE(set);
    group = static_cast<SoundPatchGroupImpl*>(set->getGroup(0));
    m_world.emplace();
    m_system = new world::PhysicsSystem();
    world::g_physicsSystem = m_system;
    m_template = new world::test::FakeTemplate("body");
  }
  void TearDown() override {
    set.reset();
    for (IObject* object : m_objects) object->release();
    if (m_template) m_template->release();
    world::g_physicsSystem = nullptr;
    if (m_system) m_system->release();
    m_world.reset();
    PatchGroupFixture::TearDown();
  }
  IObject* object() {
    IObject* o = m_template->createObject();
    m_objects.push_back(o);
    return o;
  }
  static float length(const Vec3& v) { return std::sqrt(v.lengthSquared()); }

  std::unique_ptr<SoundPatchSet> set;
  SoundPatchGroupImpl* group = nullptr;

 private:
  std::optional<world::test::WorldEnvironment> m_world;
  world::PhysicsSystem* m_system = nullptr;
  world::test::FakeTemplate* m_template = nullptr;
  std::vector<IObject*> m_objects;
};

TEST_F(PatchGroupOwnerTest, VelocityComesFromTheRootsPhysicsNode) {
  IObject* root = object();
  IObject* child = object();
  root->addChild(child);
  auto* node = world::PhysicsNode::make<world::PhysicsNode>();
  node->setOwner(root);
  root->setComponent(world::CIPhysicsNode, node);
  node->release();
  node->setVelocity(Vec3(3, 4, 0));

  set->setOwnerAll(child);
  group->start();
  group->update(0.5f);
  EXPECT_EQ(group->getVelocity(), Vec3(3, 4, 0));
  EXPECT_FLOAT_EQ(group->sources(0)->speed, 5.0f);
  EXPECT_EQ(group->getAcceleration(), Vec3(6, 8, 0));
  EXPECT_FLOAT_EQ(group->sources(1)->acceleration, 10.0f);

  // A pass of no time leaves the acceleration as it was.
  node->setVelocity(Vec3(0, 0, 1));
  group->update(0.0f);
  EXPECT_EQ(group->getVelocity(), Vec3(0, 0, 1));
  EXPECT_EQ(group->getAcceleration(), Vec3(6, 8, 0));
  // Without an owner the group stands still; the acceleration stays.
  group->setOwner(nullptr);
  group->update(0.5f);
  EXPECT_EQ(group->getVelocity(), Vec3());
  EXPECT_EQ(group->getAcceleration(), Vec3(6, 8, 0));
}

TEST_F(PatchGroupOwnerTest, OwnerPlacesTheGroupUntilATransformIsSet) {
  IObject* owner = object();
  Mat4 m;
  m.setRow(0, Vec3(0, 0, -1), 0);
  m.setRow(3, Vec3(10, 0, 5), 1);
  owner->setTransform(m);
  group->setOwner(owner);
  group->setVelocity(Vec3(9, 9, 9));
  group->start();
  group->update(0.1f);
  EXPECT_EQ(group->getVelocity(), Vec3());  // no physics node: no motion

  Vec3 at;
  ASSERT_TRUE(group->getSoundPosition(0, at));
  EXPECT_EQ(at, Vec3(10, 0, 4));
  ASSERT_TRUE(group->getSoundPosition(1, at));
  EXPECT_EQ(at, Vec3(10, 0, 5));
  Mat4 other;
  other.setRow(3, Vec3(-1, -2, -3), 1);
  group->setTransform(&other);
  ASSERT_TRUE(group->getSoundPosition(1, at));
  EXPECT_EQ(at, Vec3(-1, -2, -3));
}

}  // namespace
}  // namespace orka::test
