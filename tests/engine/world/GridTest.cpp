#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "WorldTestSupport.h"
#include "engine/rend/Frustum.h"
#include "engine/world/BinTreeCuller.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/ObjectManager.h"
#include "engine/world/QuadTreeCuller.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::world::test {
namespace {

using orka::tes2::test::LogCapture;

std::vector<int32_t> idsOf(const ObjectList& list) {
  std::vector<int32_t> ids;
  for (IObject* o : list) ids.push_back(o->getId());
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool isDynamic(IObject* o) { return o->getFlags() & OFMobile; }
// The quadtree files nothing at height exactly 0; disabled objects leave their culler.
bool isFiled(IObject* o) {
  if (o->getFlags() & OFDisabled) return false;
  return !isDynamic(o) || o->getPosition().y != 0.0f;
}

// The brute-force answers under the cullers' rules.
std::vector<int32_t> sphereBrute(const std::vector<IObject*>& all, const Vec3& c, float radius) {
  ObjectList out;
  for (IObject* o : all) {
    if (!isFiled(o)) continue;
    float reach = o->getRadius() + radius;
    float d = (o->getPosition() - c).lengthSquared();
    // Static spheres that touch are reported, dynamic ones are not.
    if (isDynamic(o) ? reach * reach > d : d <= reach * reach) out.push_back(o);
  }
  return idsOf(out);
}

std::vector<int32_t> frustumBrute(const std::vector<IObject*>& all, const Frustum& f) {
  ObjectList out;
  for (IObject* o : all) {
    if (!isFiled(o)) continue;
    if (isDynamic(o) && !(o->getFlags() & OFVisible)) continue;
    bool outside = false;
    for (int p = 0; p < Frustum::PlaneCount; ++p)
      outside = outside || f.worldPlane(p).distance(o->getPosition()) > o->getRadius();
    if (!outside) out.push_back(o);
  }
  return idsOf(out);
}

// The line query's answers: the sphere tree's rule is exact; a quadtree item
// is tested against the forward ray, so a moving object beyond the segment's
// end is reported only where the walk reaches its nodes. "required" holds what
// must be reported (the static rule, and dynamic spheres that meet the
// segment), "allowed" what may be (the static rule, and the item rule).
struct LineAnswer {
  std::vector<int32_t> required, allowed;
};

LineAnswer lineBrute(const std::vector<IObject*>& all, const Vec3& s, const Vec3& v) {
  ObjectList required, allowed;
  const Vec3 end = s + v;
  const float length = std::sqrt(v.lengthSquared());
  const Vec3 dir = v * (1.0f / length);
  for (IObject* o : all) {
    if (!isFiled(o)) continue;
    Vec3 p = o->getPosition();
    float r = o->getRadius();
    float r2 = r * r;
    if (isDynamic(o)) {
      Vec3 d = p - s;
      float key = dot(d, dir);
      bool ends = d.lengthSquared() < r2 || (p - end).lengthSquared() < r2;
      bool ray = key >= 0.0f && (s + dir * key - p).lengthSquared() < r2;
      if (ends || ray) allowed.push_back(o);
      if (ends || (ray && key <= length)) required.push_back(o);
    } else {
      Vec3 half = v * 0.5f;
      float h = std::sqrt(half.lengthSquared());
      bool hit = (p - (s + half)).lengthSquared() <= (h + r) * (h + r);
      if (hit && !((p - s).lengthSquared() < r2 || (p - end).lengthSquared() < r2)) {
        float g = dot(p - s, v);
        hit = g >= 0.0f && (s + v * (g / v.lengthSquared()) - p).lengthSquared() <= r2;
      }
      if (hit) {
        required.push_back(o);
        allowed.push_back(o);
      }
    }
  }
  return {idsOf(required), idsOf(allowed)};
}

// Every inner sphere encloses its children; returns the leaves below.
int checkSphereTree(const BinTreeCuller::Node* node) {
  if (node->isLeaf()) return 1;
  int leaves = 0;
  for (const BinTreeCuller::Node* child : node->children) {
    EXPECT_EQ(child->parent, node);
    float reach = std::sqrt((child->centre - node->centre).lengthSquared()) + child->radius;
    EXPECT_LE(reach, node->radius + 1e-4f * (1.0f + node->radius));
    leaves += checkSphereTree(child);
  }
  return leaves;
}

class GridTest : public ::testing::Test {
 protected:
  WorldEnvironment world;
  IObjectManager* manager() { return world.manager(); }
  ObjectManager* standard() { return static_cast<ObjectManager*>(manager()); }
  const BinTreeCuller::Node* staticRoot() {
    return static_cast<BinTreeCuller*>(standard()->staticCuller())->root();
  }
};

TEST_F(GridTest, QueriesMatchBruteForceBeforeAndAfterMoves) {
  manager()->initGrid({0, 0}, {1000, 1000}, 0, {});
  std::mt19937 random(12345);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<IObject*> all;
  std::vector<IObject*> statics, mobiles;
  for (int i = 0; i < 5000; ++i) {
    IObject* o = makeGriddedObject({uniform(10, 990), i % 50 == 0 ? 0.0f : uniform(-5, 20), uniform(10, 990)},
                                   uniform(0.5f, 5.0f));
    if (i % 10 == 0) o->setFlags(0, OFVisible);
    statics.push_back(o);
  }
  for (int i = 0; i < 1000; ++i) {
    float y = i % 33 == 0 ? 0.0f : uniform(4, 6);
    IObject* o = makeGriddedObject({uniform(10, 990), y, uniform(10, 990)}, uniform(0.5f, 3.0f),
                                   OFCollision | OFMobile);
    if (i % 10 == 1) o->setFlags(0, OFVisible);
    mobiles.push_back(o);
  }
  all = statics;
  all.insert(all.end(), mobiles.begin(), mobiles.end());
  manager()->updateGrid();

  auto checkAll = [&](const char* phase) {
    SCOPED_TRACE(phase);
    ObjectList list;
    for (int q = 0; q < 60; ++q) {
      Vec3 c(uniform(0, 1000), uniform(-5, 20), uniform(0, 1000));
      float radius = uniform(1, 80);
      manager()->getObjectsInSphere(c, radius, list, nullptr);
      std::vector<int32_t> got = idsOf(list);
      EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "reported twice";
      EXPECT_EQ(got, sphereBrute(all, c, radius)) << "sphere " << q;
    }
    for (int q = 0; q < 12; ++q) {
      Mat4 camera;
      camera.rotateByAngles({uniform(-180, 180), 0, 0});  // level: only yaw
      camera.setRow(3, {uniform(100, 900), 5.0f, uniform(100, 900)}, 1.0f);
      Frustum f;
      f.setPerspective(1.2f, 1.0f, 5.0f, uniform(100, 500));
      f.transform(camera);
      manager()->getVisibleObjects(f, list, nullptr, true, false);
      EXPECT_EQ(idsOf(list), frustumBrute(all, f)) << "frustum " << q;
    }
    for (int q = 0; q < 60; ++q) {
      Vec3 s(uniform(0, 1000), uniform(0, 10), uniform(0, 1000));
      Vec3 v(uniform(-300, 300), uniform(-5, 5), uniform(-300, 300));
      if (q % 10 == 0) v = Vec3(0, uniform(5, 50), 0);  // vertical: no node is skipped
      manager()->getObjectsOnLine(s, v, list, nullptr, false);
      std::vector<int32_t> got = idsOf(list);
      LineAnswer answer = lineBrute(all, s, v);
      EXPECT_TRUE(std::includes(got.begin(), got.end(), answer.required.begin(), answer.required.end()))
          << "line " << q << " misses a hit";
      EXPECT_TRUE(std::includes(answer.allowed.begin(), answer.allowed.end(), got.begin(), got.end()))
          << "line " << q << " reports too much";
      for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(dot(list[i - 1]->getPosition() - s, v), dot(list[i]->getPosition() - s, v) + 1e-2f)
            << "line " << q << " out of key order";
    }
  };
  checkAll("filed");
  ASSERT_NE(staticRoot(), nullptr);
  EXPECT_EQ(checkSphereTree(staticRoot()), 5000);

  // Every tenth mobile object moves half a unit: the quadtree keeps it where it was filed.
  std::vector<std::pair<IObject*, Vec3>> nudged;
  for (size_t i = 0; i < mobiles.size(); i += 10) {
    IObject* o = mobiles[i];
    if (!o->getCullerHandle()) continue;
    nudged.emplace_back(o, static_cast<QuadTreeCuller::Item*>(o->getCullerHandle())->position);
  }
  for (size_t i = 0; i < mobiles.size(); ++i) {
    IObject* o = mobiles[i];
    Vec3 p = o->getPosition();
    if (i % 10 == 0) {
      o->setPosition(p + Vec3(0.3f, 0.0f, 0.4f));
      continue;
    }
    float angle = uniform(0, 6.283f);
    float distance = uniform(1.0f, 25.0f);
    Vec3 to(std::clamp(p.x + distance * std::cos(angle), 5.0f, 995.0f), p.y,
            std::clamp(p.z + distance * std::sin(angle), 5.0f, 995.0f));
    if ((to - p).lengthSquared() >= 1.0f) o->setPosition(to);
  }
  for (size_t i = 0; i < statics.size(); i += 25)
    statics[i]->setPosition(statics[i]->getPosition() + Vec3(uniform(-30, 30), 1.0f, uniform(-30, 30)));
  for (size_t i = 3; i < statics.size(); i += 100) statics[i]->setFlags(OFDisabled, 0);
  for (size_t i = 5; i < mobiles.size(); i += 20) mobiles[i]->setFlags(OFDisabled, 0);
  manager()->updateGrid();
  for (const auto& [o, filed] : nudged) {
    ASSERT_NE(o->getCullerHandle(), nullptr);
    EXPECT_EQ(static_cast<QuadTreeCuller::Item*>(o->getCullerHandle())->position, filed);
  }
  checkAll("moved");

  std::vector<IObject*> kept;
  size_t removed = 0;
  for (size_t i = 0; i < statics.size(); ++i) {
    if (i % 7 == 0) {
      if (!(statics[i]->getFlags() & OFDisabled)) ++removed;
      statics[i]->destroy();
    } else {
      kept.push_back(statics[i]);
    }
  }
  ASSERT_NE(staticRoot(), nullptr);
  size_t disabled = std::count_if(kept.begin(), kept.end(), [](IObject* o) { return o->getFlags() & OFDisabled; });
  EXPECT_EQ(static_cast<size_t>(checkSphereTree(staticRoot())), kept.size() - disabled);
  all = kept;
  all.insert(all.end(), mobiles.begin(), mobiles.end());
  checkAll("removed");
  EXPECT_GT(removed, 0u);
}

TEST_F(GridTest, TouchingSpheresStaticReportedDynamicNot) {
  manager()->initGrid({0, 0}, {100, 100}, 0, {});
  IObject* still = makeGriddedObject({10, 1, 0}, 2.0f);
  IObject* moving = makeGriddedObject({40, 1, 0}, 2.0f, OFCollision | OFMobile);
  manager()->updateGrid();
  ObjectList list;
  manager()->getObjectsInSphere({10, 1, 5}, 3.0f, list, nullptr);
  EXPECT_EQ(list, ObjectList{still});
  manager()->getObjectsInSphere({40, 1, 5}, 3.0f, list, nullptr);
  EXPECT_TRUE(list.empty());
  manager()->getObjectsInSphere({40, 1, 4.9f}, 3.0f, list, nullptr);
  EXPECT_EQ(list, ObjectList{moving});
}

TEST_F(GridTest, QuadtreeFilingHeightAndSmallMoves) {
  manager()->initGrid({0, 0}, {100, 100}, 0, {});
  IObject* ground = makeGriddedObject({20, 0.0f, 20}, 1.0f, OFCollision | OFMobile);
  IObject* lifted = makeGriddedObject({20, 0.001f, 30}, 1.0f, OFCollision | OFMobile);
  manager()->updateGrid();
  EXPECT_EQ(ground->getCullerHandle(), nullptr);
  ASSERT_NE(lifted->getCullerHandle(), nullptr);
  EXPECT_TRUE(lifted->getFlags() & OFInDynamicCuller);

  auto filedAt = [&] { return static_cast<QuadTreeCuller::Item*>(lifted->getCullerHandle())->position; };
  lifted->setPosition({20.9f, 0.001f, 30});
  manager()->updateGrid();
  EXPECT_EQ(filedAt().x, 20.0f);  // under one unit: kept where it was
  lifted->setPosition({21.0f, 0.001f, 30});
  manager()->updateGrid();
  EXPECT_EQ(filedAt().x, 21.0f);
}

// Each level's initGrid builds the tree anew: an earlier tree is given back
// once nothing is filed in it, and kept while something still is.
TEST(QuadTreeCullerTest, AnEarlierTreeIsGivenBackOnceEmptied) {
  auto* culler = new QuadTreeCuller();
  culler->init({50, 0, 50}, 0.0f, 10.0f, 100.0f);
  culler->init({50, 0, 50}, 0.0f, 10.0f, 100.0f);
  EXPECT_EQ(culler->heldTrees(), 1u);
  void* filed = culler->add({50, 1, 50}, 1.0f, nullptr);
  ASSERT_NE(filed, nullptr);
  culler->init({50, 0, 50}, 0.0f, 10.0f, 100.0f);
  EXPECT_EQ(culler->heldTrees(), 2u);
  culler->remove(filed);
  culler->init({50, 0, 50}, 0.0f, 10.0f, 100.0f);
  EXPECT_EQ(culler->heldTrees(), 1u);
  culler->release();
}

TEST_F(GridTest, StaticObjectAfterTheFirstUpdateGoesToTheDynamicCuller) {
  manager()->initGrid({0, 0}, {100, 100}, 0, {});
  IObject* early = makeGriddedObject({10, 1, 10}, 1.0f);
  manager()->updateGrid();
  EXPECT_FALSE(early->getFlags() & OFInDynamicCuller);
  IObject* late = makeGriddedObject({30, 1, 30}, 1.0f);
  manager()->updateGrid();
  EXPECT_TRUE(late->getFlags() & OFInDynamicCuller);
  late->setFlags(OFDisabled, 0);
  manager()->updateGrid();
  EXPECT_EQ(late->getCullerHandle(), nullptr);
  EXPECT_FALSE(late->getFlags() & OFInDynamicCuller);
  EXPECT_EQ(manager()->getObjectById(late->getId()), late);  // the maps keep disabled objects
  manager()->removeAllObjects();
  EXPECT_TRUE(standard()->isStaticTreeBuilt());
}

TEST_F(GridTest, ScaledGeometryRecomputesItsRadiusBeforeFiling) {
  IObject* o = makeGriddedObject({10, 1, 10}, 1.0f);
  EXPECT_FLOAT_EQ(o->getRadius(), 1.0f);
  auto* scalable = static_cast<geom::IScalable*>(o->getComponent(CIGeometry, geom::IID_IScalable));
  scalable->setScale({1, 1, 2});
  ASSERT_FALSE(o->getFlags() & OFRadiusDirty);  // the cached radius is stale
  manager()->updateGrid();
  ASSERT_NE(staticRoot(), nullptr);
  EXPECT_FLOAT_EQ(staticRoot()->radius, 2.0f);
}

TEST_F(GridTest, NonCollisionObjectsHaveTheirOwnMap) {
  IObject* decor = makeGriddedObject({10, 1, 10}, 1.0f, 0);
  EXPECT_EQ(manager()->getObjectById(decor->getId()), nullptr);
  EXPECT_EQ(manager()->getNonCollisionObjectById(decor->getId()), decor);
  // A collision change on a gridded root moves it to the other pair.
  decor->setFlags(OFCollision, 0);
  EXPECT_EQ(manager()->getObjectById(decor->getId()), decor);
  EXPECT_EQ(manager()->getNonCollisionObjectById(decor->getId()), nullptr);
}

TEST_F(GridTest, NonSquareGridIsLoggedAndBuiltFromItsWidth) {
  LogCapture capture;
  manager()->initGrid({0, 0}, {1000, 2000}, 0, {});
  EXPECT_EQ(capture.texts(), std::vector<std::string>{"grid not sqr"});
  IObject* o = makeGriddedObject({500, 1, 500}, 1.0f, OFCollision | OFMobile);
  manager()->updateGrid();
  EXPECT_NE(o->getCullerHandle(), nullptr);
}

TEST_F(GridTest, SphereTreeRemovalKeepsItsShape) {
  IObject* a = makeGriddedObject({10, 1, 10}, 1.0f);
  IObject* b = makeGriddedObject({20, 1, 10}, 1.0f);
  manager()->updateGrid();
  ASSERT_FALSE(staticRoot()->isLeaf());
  a->destroy();
  ASSERT_NE(staticRoot(), nullptr);
  EXPECT_TRUE(staticRoot()->isLeaf());  // the other leaf is the root
  EXPECT_EQ(staticRoot()->object, b);
  b->destroy();
  EXPECT_EQ(staticRoot(), nullptr);
}

TEST_F(GridTest, RootFilterTakesNoChildren) {
  manager()->initGrid({0, 0}, {100, 100}, 0, {});
  IObject* parent = makeGriddedObject({10, 1, 10}, 1.0f);
  IObject* child = new CompositeObject();
  IObject* grandchild = new CompositeObject();
  parent->addChild(child);
  child->addChild(grandchild);
  child->setRelativePosition({500, 0, 0});  // distance does not matter for children
  manager()->updateGrid();
  ObjectList list;
  ObjectFlagFilter roots(OFRoot);
  manager()->getObjectsInSphere({10, 1, 10}, 1.0f, list, &roots);
  EXPECT_EQ(list, ObjectList{parent});
  manager()->getObjectsInSphere({10, 1, 10}, 1.0f, list, nullptr);
  EXPECT_EQ(list, (ObjectList{parent, child, grandchild}));
  child->setFlags(OFDisabled, 0);
  manager()->getObjectsInSphere({10, 1, 10}, 1.0f, list, nullptr);
  EXPECT_EQ(list, ObjectList{parent});
}

TEST_F(GridTest, UnmarkedSphereQueriesSkipWhatTheGenerationSaw) {
  manager()->initGrid({0, 0}, {100, 100}, 0, {});
  IObject* still = makeGriddedObject({10, 1, 10}, 1.0f);
  IObject* moving = makeGriddedObject({12, 1, 10}, 1.0f, OFCollision | OFMobile);
  manager()->updateGrid();
  ObjectList list;
  manager()->getObjectsInSphere({11, 1, 10}, 5.0f, list, nullptr);
  EXPECT_EQ(list, (ObjectList{still, moving}));
  LogCapture capture;
  list.clear();
  manager()->getObjectsInSphereUnmarked({11, 1, 10}, 5.0f, list, nullptr);
  EXPECT_EQ(list, ObjectList{still});  // the moving one was examined in this generation
  EXPECT_EQ(capture.texts().size(), 1u);  // logged on every call, and still run
  manager()->beginSphereQueries();
  list.clear();
  manager()->getObjectsInSphereUnmarked({11, 1, 10}, 5.0f, list, nullptr);
  EXPECT_EQ(list, (ObjectList{still, moving}));
}

TEST_F(GridTest, ShortSegmentsAndRepeatedQueueEntries) {
  manager()->initGrid({0, 0}, {1000, 1000}, 0, {});
  IObject* still = makeGriddedObject({10, 1, 10}, 1.0f);
  IObject* moving = makeGriddedObject({300, 1, 10}, 1.0f, OFCollision | OFMobile);
  manager()->markForGridUpdate(still);  // queued twice: filed once
  manager()->updateGrid();
  ObjectList list;
  // 0.0015 long: enough for the quadtree (0.001), not for the sphere tree (half of it).
  manager()->getObjectsOnLine({10, 1, 10}, {0.0015f, 0, 0}, list, nullptr, false);
  EXPECT_TRUE(list.empty());
  manager()->getObjectsOnLine({300, 1, 10}, {0.0015f, 0, 0}, list, nullptr, false);
  EXPECT_EQ(list, ObjectList{moving});
  ASSERT_NE(staticRoot(), nullptr);
  EXPECT_TRUE(staticRoot()->isLeaf());
}

TEST_F(GridTest, DetachedChildIsFiledAtTheNextUpdate) {
  manager()->initGrid({0, 0}, {100, 100}, 0, {});
  IObject* parent = makeGriddedObject({10, 1, 10}, 1.0f);
  IObject* child = makeGriddedObject({20, 1, 10}, 1.0f);
  manager()->updateGrid();
  parent->addChild(child);
  EXPECT_EQ(child->getCullerHandle(), nullptr);  // children are found through their roots
  EXPECT_EQ(manager()->getObjectById(child->getId()), nullptr);
  parent->removeChild(child);
  manager()->updateGrid();
  EXPECT_NE(child->getCullerHandle(), nullptr);
  EXPECT_EQ(manager()->getObjectById(child->getId()), child);
}

}  // namespace
}  // namespace orka::tes2::world::test
