#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "engine/world/WorldFunctions.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::world::test {
namespace {

void expectNear(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << "element " << i;
}

Mat4 placed(const Vec3& angles, const Vec3& position) {
  Mat4 m;
  m.rotateByAngles(angles);
  m.setRow(3, position, 1.0f);
  return m;
}

class HierarchyTest : public ::testing::Test {
 protected:
  WorldEnvironment world;
  IObject* make() { return new CompositeObject(); }
};

TEST_F(HierarchyTest, NewObjectsOfEveryClass) {
  IObject* objects[] = {new Object(), new CompositeObject(), new PlayerObject()};
  const ClassId classes[] = {CLSID_Object, CLSID_CompositeObject, CLSID_PlayerObject};
  // The radius starts at 0.01 and is dirty: a plain object keeps it without a
  // geometry, composites recompute it over geometry and children (none: 0).
  const float radii[] = {0.01f, 0.0f, 0.0f};
  int32_t previous = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    IObject* o = objects[i];
    EXPECT_EQ(o->getFlags(), 0x2090400u);
    EXPECT_FLOAT_EQ(o->getRadius(), radii[i]);
    EXPECT_EQ(o->getUpdateGroup(), 0);
    EXPECT_EQ(o->getClassId(), classes[i]);
    EXPECT_EQ(o->getId(), previous + 1);
    EXPECT_EQ(o->queryInterface(IID_IObject), o);
    previous = o->getId();
  }
  EXPECT_EQ(objects[2]->getInputId(), 0xFF);
  EXPECT_LT(objects[2]->getTemplateChildIndex(), 0);
}

TEST_F(HierarchyTest, FactoriesNeedTheObjectPool) {
  IBase* made = g_classManager->createInstance(CLSID_PlayerObject, IID_IObject, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(g_classManager->createInstance(CLSID_Object, 12345, nullptr), nullptr);  // no such interface
  releaseWorldObjectPools();  // wanted gone; the pool stays while an object holds a block
  EXPECT_TRUE(worldObjectPoolExists());
  static_cast<IObject*>(made)->destroy();
  EXPECT_FALSE(worldObjectPoolExists());
  {
    orka::tes2::test::LogCapture capture;
    EXPECT_EQ(g_classManager->createInstance(CLSID_CompositeObject, IID_IObject, nullptr), nullptr);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"mem err"});
  }
  createWorldObjectPools();
}

TEST_F(HierarchyTest, AttachAndDetachKeepTheWorldTransform) {
  IObject* parent = make();
  IObject* child = make();
  parent->setTransform(placed({30, 10, 0}, {5, 2, -3}));
  Mat4 childWorld = placed({-45, 0, 20}, {8, 1, 4});
  child->setTransform(childWorld);

  parent->addChild(child);
  EXPECT_EQ(child->getParent(), parent);
  EXPECT_FALSE(child->getFlags() & OFRoot);
  EXPECT_TRUE(parent->getFlags() & OFHasChildren);
  // Attaching snaps the child onto the parent.
  expectNear(child->getTransform(), parent->getTransform());

  child->setTransform(childWorld);
  Mat4 before = child->getTransform();
  parent->removeChild(child);
  expectNear(child->getTransform(), before);
  EXPECT_TRUE(child->getFlags() & OFRoot);
  EXPECT_TRUE(child->getFlags() & OFAbsolute);
  EXPECT_FALSE(parent->getFlags() & OFHasChildren);
  parent->removeChild(nullptr);  // nothing
}

TEST_F(HierarchyTest, PositionAndTransformOfAChild) {
  IObject* parent = make();
  IObject* child = make();
  const Vec3 p(10, 0, 5);
  parent->setTransform(placed({90, 0, 0}, p));
  parent->addChild(child);

  const Vec3 v(3, 4, -7);
  child->setPosition(v);
  Vec3 read = child->getPosition();
  EXPECT_NEAR(read.x, v.x, 1e-4f);
  EXPECT_NEAR(read.y, v.y, 1e-4f);
  EXPECT_NEAR(read.z, v.z, 1e-4f);

  // The parent's position is not taken off: the world position is m's plus p.
  Mat4 m = placed({0, 20, 0}, {1, 2, 3});
  child->setTransform(m);
  Vec3 world = child->getPosition();
  EXPECT_NEAR(world.x, 1 + p.x, 1e-4f);
  EXPECT_NEAR(world.y, 2 + p.y, 1e-4f);
  EXPECT_NEAR(world.z, 3 + p.z, 1e-4f);
  for (int r = 0; r < 3; ++r) {
    Vec3 a = child->getTransform().row(r), b = m.row(r);
    EXPECT_NEAR((a - b).lengthSquared(), 0.0f, 1e-8f) << "row " << r;
  }
}

TEST_F(HierarchyTest, MobilityMarksDescendantsAndStopsBelowAMobileOne) {
  IObject* root = make();
  IObject* middle = make();
  IObject* leaf = make();
  root->addChild(middle);
  middle->addChild(leaf);

  root->setFlags(OFMobile, 0);
  for (IObject* o : {middle, leaf}) {
    EXPECT_TRUE(o->getFlags() & OFInheritedMobile);
    EXPECT_TRUE(o->getFlags() & OFChanged);
  }
  EXPECT_TRUE(root->getFlags() & OFChanged);

  middle->setFlags(OFMobile, 0);
  root->setFlags(0, OFMobile);
  EXPECT_FALSE(root->getFlags() & OFChanged);
  EXPECT_FALSE(middle->getFlags() & OFInheritedMobile);
  // Below a mobile object the marks stay.
  EXPECT_TRUE(leaf->getFlags() & OFInheritedMobile);
  EXPECT_TRUE(middle->getFlags() & OFChanged);
}

TEST_F(HierarchyTest, RadiusDirtGoesUpTransformDirtGoesDown) {
  IObject* root = make();
  IObject* middle = make();
  IObject* leaf = make();
  root->addChild(middle);
  middle->addChild(leaf);
  root->getRadius();
  middle->getRadius();
  leaf->getRadius();
  ASSERT_FALSE(root->getFlags() & OFRadiusDirty);

  leaf->setFlags(OFRadiusDirty, 0);
  EXPECT_TRUE(middle->getFlags() & OFRadiusDirty);
  EXPECT_TRUE(root->getFlags() & OFRadiusDirty);

  middle->getTransform();
  leaf->getTransform();
  ASSERT_FALSE(leaf->getFlags() & OFTransformDirty);
  root->setFlags(OFTransformDirty, 0);
  EXPECT_FALSE(root->getFlags() & OFTransformDirty);  // a root never keeps it
  EXPECT_TRUE(middle->getFlags() & OFTransformDirty);
  EXPECT_TRUE(leaf->getFlags() & OFTransformDirty);
}

TEST_F(HierarchyTest, RadiusCoversTheChildren) {
  IObject* parent = make();
  IObject* child = make();
  auto* geometry = new FakeGeometry(1.0f);
  parent->setComponent(CIGeometry, geometry->base());
  child->setComponent(CIGeometry, geometry->base());
  geometry->release();
  parent->addChild(child);
  child->setRelativePosition({3, 0, 4});
  EXPECT_FLOAT_EQ(parent->getRadius(), 6.0f);  // |(3,0,4)| + 1
  parent->setFlags(OFDisabled, 0);
  EXPECT_EQ(parent->getRadius(), 0.0f);
}

TEST_F(HierarchyTest, PlainObjectRefusesChildren) {
  IObject* plain = new Object();
  IObject* other = make();
  plain->addChild(other);
  EXPECT_EQ(other->getParent(), nullptr);
  EXPECT_EQ(getRootParent(plain), plain);
}

TEST_F(HierarchyTest, ReattachingMovesTheChildToItsNewParent) {
  IObject* first = make();
  IObject* second = make();
  IObject* child = make();
  first->addChild(child);
  second->addChild(child);
  EXPECT_EQ(first->getFirstChild(), nullptr);
  EXPECT_EQ(second->getFirstChild(), child);
  EXPECT_EQ(getRootParent(child), second);
}

TEST_F(HierarchyTest, DestroyingAParentDestroysItsChildren) {
  IObject* parent = make();
  IObject* child = make();
  child->addRef();  // held by the test beyond destroy
  parent->addChild(child);
  parent->destroy();
  EXPECT_FALSE(child->getFlags() & OFAlive);
  EXPECT_EQ(child->getParent(), nullptr);
  child->release();
}

// An object placed below itself, or below one of its own children, is
// refused with a message and the tree stays as it was: a loop of parents
// made every walk down the tree recurse without end.
TEST_F(HierarchyTest, AnObjectIsNotPlacedBelowItself) {
  IObject* root = make();
  IObject* middle = make();
  IObject* leaf = make();
  root->addChild(middle);
  middle->addChild(leaf);
  orka::tes2::test::LogCapture capture;
  for (IObject* below : {root, middle, leaf}) {
    SCOPED_TRACE(below->getId());
    below->addChild(root);
    EXPECT_EQ(root->getParent(), nullptr);
  }
  leaf->addChild(middle);
  EXPECT_EQ(middle->getParent(), root);
  EXPECT_EQ(leaf->getParent(), middle);
  EXPECT_EQ(leaf->getFirstChild(), nullptr);
  EXPECT_EQ(getRootParent(leaf), root);
  ASSERT_EQ(capture.texts().size(), 4u);
  EXPECT_NE(capture.texts()[0].find("cannot be placed below itself"), std::string::npos) << capture.texts()[0];
  // The tree's walks end: a move of the root reaches every object below it.
  root->setTransform(placed({0, 0, 0}, {7, 0, 0}));
  EXPECT_NEAR(leaf->getPosition().x, 7.0f, 1e-4f);
}

}  // namespace
}  // namespace orka::tes2::world::test
