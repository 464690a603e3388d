#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/world/ILodObject.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world::test {
namespace {

class DistSelector final : public RefCounted<ILodSelector> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_ILodSelector) ? this : nullptr;
  }
  void setComparisonValue(float) override {}
  ClassId getClassId() override { return CLSID_DistCompareLodSelector; }
};

// A LOD object whose chosen level is always the last; forced, the first.
class FakeLod final : public PlayerObject, public ILodObject {
 public:
  explicit FakeLod(IObjectTemplate* t) : PlayerObject(t) {}
  uint32_t addRef() override { return PlayerObject::addRef(); }
  uint32_t release() override { return PlayerObject::release(); }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_ILodObject) return static_cast<ILodObject*>(this);
    return PlayerObject::queryInterface(iid);
  }
  IObject* getFirstChild() override {
    if (levels.empty()) return nullptr;
    return lodForceFirstChild ? levels.front() : levels.back();
  }
  ILodSelector* getLodSelector() override { return &selector; }
  const std::vector<IObject*>& getLodChildren() override { return levels; }

  std::vector<IObject*> levels;
  DistSelector selector;
};

IObject* withGeometry(float radius) {
  IObject* o = new CompositeObject();
  auto* geometry = new FakeGeometry(radius);
  o->setComponent(CIGeometry, geometry->base());
  geometry->release();
  return o;
}

class LodLookUpTest : public ::testing::Test {
 protected:
  ~LodLookUpTest() override {
    world.manager()->removeAllObjects();
    lodTemplate->release();
    controlTemplate->release();
  }
  WorldEnvironment world;
  FakeTemplate* lodTemplate = new FakeTemplate("tree", CLSID_LodObjectTemplate);
  FakeTemplate* controlTemplate = new FakeTemplate("soldier", CLSID_PlayerControlObjectTemplate);
};

TEST_F(LodLookUpTest, GeometryComesFromTheMostDetailedLevel) {
  IObject* root = new CompositeObject();
  auto* lod = new FakeLod(lodTemplate);
  root->addChild(lod);
  IObject* detailed = withGeometry(2.0f);
  IObject* coarse = withGeometry(1.0f);
  lod->levels = {detailed, coarse};
  IObject* owner = nullptr;
  geom::IGeometry* found = findGeometry(root, &owner);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getRadius(), 2.0f);
  EXPECT_EQ(owner, nullptr);  // set only for the object's own geometry
  EXPECT_FALSE(lodForceFirstChild);
  EXPECT_NE(findCollisionMesh(root), nullptr);

  // Below a further level the search finds the LOD object through its template class.
  IObject* top = new CompositeObject();
  IObject* middle = new CompositeObject();
  top->addChild(middle);
  middle->addChild(new CompositeObject());  // nothing below this one
  auto* deeper = new FakeLod(lodTemplate);
  middle->addChild(deeper);
  deeper->levels = {withGeometry(3.0f)};
  EXPECT_EQ(findGeometry(top)->getRadius(), 3.0f);
}

TEST_F(LodLookUpTest, PlayerControlObjectEndsTheSearch) {
  IObject* root = new CompositeObject();
  IObject* soldier = new PlayerObject(controlTemplate);
  root->addChild(soldier);
  auto* lod = new FakeLod(lodTemplate);
  soldier->addChild(lod);
  lod->levels = {withGeometry(2.0f)};
  EXPECT_EQ(findGeometry(root), nullptr);
}

TEST_F(LodLookUpTest, SubtreeSearchSkipsDisabledChildren) {
  IObject* root = new CompositeObject();
  IObject* disabled = new PlayerObject(lodTemplate);
  IObject* inner = new PlayerObject(lodTemplate);
  root->addChild(disabled);
  disabled->addChild(inner);
  disabled->setFlags(OFDisabled, 0);
  EXPECT_EQ(WorldObject::findChildByTemplateId(root, CLSID_LodObjectTemplate, 0), nullptr);
  IObject* enabled = new PlayerObject(lodTemplate);
  root->addChild(enabled);
  EXPECT_EQ(WorldObject::findChildByTemplateId(root, CLSID_LodObjectTemplate, 0), enabled);
  disabled->setFlags(0, OFDisabled);
  EXPECT_EQ(WorldObject::findChildByTemplateId(root, CLSID_LodObjectTemplate, 0), disabled);
}

}  // namespace
}  // namespace orka::tes2::world::test
