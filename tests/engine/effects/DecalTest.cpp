// The decal manager and its lists on the headless device with a test clock.
#include <gtest/gtest.h>

#include <cstring>

#include "EffectsDrawSupport.h"
#include "engine/core/ClassManager.h"
#include "engine/effects/DecalManager.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::effects::test {
namespace {

using world::IObject;

class DecalTest : public EffectsDrawTest {
 protected:
  void SetUp() override {
    EffectsDrawTest::SetUp();
    manager = static_cast<world::IDecalManager*>(
        g_classManager->createInstance(CLSID_DecalManager, world::IID_IDecalManager, nullptr));
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    if (manager) manager->release();
    EXPECT_EQ(world::g_decalManager, nullptr);
    EffectsDrawTest::TearDown();
  }
  DecalList* newList() { return static_cast<DecalList*>(manager->createDecalList()); }
  // The fan draws of one manager draw inside a scene.
  std::vector<std::string> draw() {
    renderer->beginScene();
    const size_t from = mark();
    manager->draw(0);
    renderer->endScene();
    return callsSince(from, {"Draw"});
  }
  std::vector<DecalVertex> drawnCorners() const {
    std::vector<DecalVertex> corners(control->upVertices.size() / sizeof(DecalVertex));
    std::memcpy(corners.data(), control->upVertices.data(), corners.size() * sizeof(DecalVertex));
    return corners;
  }

  world::IDecalManager* manager = nullptr;
};

Vec3 at(const DecalVertex& v) { return {v.x, v.y, v.z}; }

TEST_F(DecalTest, CornersFollowTheSurfaceDirection) {
  DecalList* list = newList();
  const Vec3 p(1.0f, 2.0f, 3.0f);
  list->addDecal(p, Vec3(1.0f, 0.0f, 0.0f), 7);  // a wall facing +x: a = (0, 0, -1), b = (0, 1, 0)
  list->addDecal(p, Vec3(0.0f, 1.0f, 0.0f), 8);  // a floor: no extent
  ASSERT_EQ(list->decals().size(), 2u);
  const Decal& wall = list->decals()[0];
  EXPECT_EQ(wall.value, 7);
  EXPECT_EQ(at(wall.corners[0]), p + Vec3(0.0f, 1.0f, -1.0f));
  EXPECT_EQ(at(wall.corners[1]), p + Vec3(0.0f, 1.0f, 1.0f));
  EXPECT_EQ(at(wall.corners[2]), p + Vec3(0.0f, -1.0f, 1.0f));
  EXPECT_EQ(at(wall.corners[3]), at(wall.corners[1]));
  const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(wall.corners[i].color, 0xFFFFFFFFu);
    EXPECT_EQ(wall.corners[i].u, uv[i][0]);
    EXPECT_EQ(wall.corners[i].v, uv[i][1]);
  }
  for (const DecalVertex& c : list->decals()[1].corners) EXPECT_EQ(at(c), p);
}

TEST_F(DecalTest, AFullListRewritesItsOldestRecord) {
  DecalList* list = newList();
  for (int i = 0; i < 128; ++i) list->addDecal(Vec3(), Vec3(1.0f, 0.0f, 0.0f), i);
  g_testSeconds = 4.0;
  list->addDecal(Vec3(), Vec3(1.0f, 0.0f, 0.0f), 128);
  ASSERT_EQ(list->decals().size(), 128u);
  EXPECT_EQ(list->decals().front().value, 128);
  EXPECT_EQ(list->decals().front().time, 4.0f);
  EXPECT_EQ(list->decals()[1].value, 1);
  list->addDecal(Vec3(), Vec3(1.0f, 0.0f, 0.0f), 129);
  EXPECT_EQ(list->decals().front().value, 129);
  EXPECT_EQ(list->decals()[1].value, 1);
}

TEST_F(DecalTest, DecalsDrawUnderTheOwnersTransformForTenSeconds) {
  run("ObjectTemplate.create SimpleObject wall\nObjectTemplate.hasDecalEmitter 1\n");
  IObject* owner = findTemplate("wall")->createObject();
  ASSERT_NE(owner, nullptr);
  auto* list = static_cast<DecalList*>(owner->getComponent(world::CIDecalEmitter, world::IID_IDecalList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getOwner(), owner);
  EXPECT_EQ(manager->queryInterface(world::IID_IDecalManager), manager);
  auto* component = static_cast<world::IObjectComponent*>(list->queryInterface(world::IID_IObjectComponent));
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->getOwner(), owner);

  owner->setPosition(Vec3(10.0f, 0.0f, 0.0f));
  g_testSeconds = 5.0;
  list->addDecal(Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 0);
  g_testSeconds = 15.0;
  EXPECT_EQ(draw(), std::vector<std::string>{"DrawPrimitiveUP(6, 1, 24)"});
  const std::vector<DecalVertex> corners = drawnCorners();
  ASSERT_EQ(corners.size(), 3u);  // a fan of one triangle
  EXPECT_EQ(at(corners[0]), Vec3(10.0f, 2.0f, -1.0f));
  EXPECT_EQ(at(corners[2]), Vec3(10.0f, 0.0f, 1.0f));
  EXPECT_EQ(list->decals().size(), 1u);
  g_testSeconds = 15.01;
  EXPECT_TRUE(draw().empty());
  EXPECT_TRUE(list->decals().empty());

  // Once its object is gone, the list names no owner and draws nothing.
  list->addDecal(Vec3(), Vec3(1.0f, 0.0f, 0.0f), 0);
  owner->release();
  ASSERT_EQ(static_cast<DecalManager*>(manager)->lists().size(), 1u);
  EXPECT_EQ(static_cast<DecalManager*>(manager)->lists()[0]->getOwner(), nullptr);
  EXPECT_TRUE(draw().empty());
}

TEST_F(DecalTest, AListWithoutOwnerDrawsNothingButStillExpires) {
  DecalList* list = newList();
  list->addDecal(Vec3(), Vec3(0.0f, 0.0f, 1.0f), 0);
  EXPECT_TRUE(draw().empty());
  EXPECT_EQ(list->decals().size(), 1u);
  g_testSeconds = 11.0;
  draw();
  EXPECT_TRUE(list->decals().empty());
}

}  // namespace
}  // namespace orka::tes2::effects::test
