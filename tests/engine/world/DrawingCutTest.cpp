#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/RenderView.h"

namespace orka::tes2::world::test {
namespace {

class EffectTemplate final : public RefCounted<IObjectTemplate, IEffectBundleTemplate> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IEffectBundleTemplate) return static_cast<IEffectBundleTemplate*>(this);
    return (iid == IID_IBase || iid == IID_IObjectTemplate) ? static_cast<IObjectTemplate*>(this) : nullptr;
  }
  ClassId getClassId() override { return CLSID_EffectBundleTemplate; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return 0; }
  void setFlags(uint32_t, uint32_t) override {}
  IObject* createObject() override { return nullptr; }
  float getCullRadiusScale() override { return 1.0f; }
  float getVisibleDistance() override { return 50.0f; }

 private:
  std::string m_name = "smoke";
};

class DrawingCutTest : public ::testing::Test {
 protected:
  DrawingCutTest() {
    manager()->initGrid({-500, -500}, {500, 500}, 0, {});
    view = new RenderView();
    view->setFov(1.2f);
    view->setFar(300.0f);
    g_currentRenderView = view;
    frustum.setPerspective(1.2f, 1.0f, 1.0f, 1000.0f);
    Mat4 camera;
    camera.setRow(3, {0, 1, 0}, 1.0f);  // level, looking along +z
    frustum.transform(camera);
  }
  ~DrawingCutTest() override {
    g_currentRenderView = nullptr;
    view->release();
    effects->release();
  }
  IObjectManager* manager() { return world.manager(); }
  IObject* effectAt(float z, float radius) {
    IObject* o = new PlayerObject(effects);
    auto* geometry = new FakeGeometry(radius);
    o->setComponent(CIGeometry, geometry->base());
    geometry->release();
    o->setFlags(OFCollision | OFVisible, 0);
    o->setPosition({0, 1, z});
    o->setFlags(OFInGrid, 0);
    return o;
  }

  WorldEnvironment world;
  RenderView* view;
  Frustum frustum;
  EffectTemplate* effects = new EffectTemplate();
};

TEST_F(DrawingCutTest, SizeDistanceAndEffectBundles) {
  IObject* nearSmall = makeGriddedObject({0, 1, 90}, 0.1f);   // within 100 units: always
  IObject* farSmall = makeGriddedObject({5, 1, 150}, 0.1f);   // too small to see there
  IObject* farLarge = makeGriddedObject({-5, 1, 150}, 5.0f);  // large enough
  IObject* beyond = makeGriddedObject({0, 1, 350}, 5.0f);     // past the far plane and its radius
  IObject* closeSmoke = effectAt(40.0f, 0.1f);
  IObject* farSmoke = effectAt(60.0f, 30.0f);  // the bundle's distance counts, not its size
  manager()->updateGrid();
  ObjectList list;
  manager()->getVisibleObjects(frustum, list, nullptr, true, false);
  auto has = [&](IObject* o) { return std::find(list.begin(), list.end(), o) != list.end(); };
  EXPECT_TRUE(has(nearSmall));
  EXPECT_FALSE(has(farSmall));
  EXPECT_TRUE(has(farLarge));
  EXPECT_FALSE(has(beyond));
  EXPECT_TRUE(has(closeSmoke));
  EXPECT_FALSE(has(farSmoke));
}

TEST_F(DrawingCutTest, InexactQueryKeepsThePartialList) {
  // Three units beyond the left plane: the quadtree leaf around it straddles
  // the plane, so it lands in the partial list, which only the exact test empties.
  const Plane& left = frustum.worldPlane(Frustum::Left);
  Vec3 at = Vec3(0, 1, 60);
  at += left.normal * (3.0f + 1.0f - left.distance(at));
  IObject* outside = makeGriddedObject(at, 1.0f, OFCollision | OFMobile);
  manager()->updateGrid();
  ObjectList list;
  manager()->getVisibleObjects(frustum, list, nullptr, true, false);
  EXPECT_EQ(std::count(list.begin(), list.end(), outside), 0);
  manager()->getVisibleObjects(frustum, list, nullptr, false, false);
  EXPECT_EQ(std::count(list.begin(), list.end(), outside), 1);
}

}  // namespace
}  // namespace orka::tes2::world::test
