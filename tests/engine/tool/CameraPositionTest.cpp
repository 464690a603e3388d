// Cameras inside a player's position: the position's number, the cockpit
// level, the soldier's eye and first-person switch, and the position's zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlledObject.h"
#include "ToolTestSupport.h"
#include "engine/core/RefCounted.h"
#include "engine/rend/RenderView.h"
#include "engine/world/Camera.h"
#include "engine/world/ILodObject.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/Player.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

// A simple-object template reporting another class id.
class KindTemplate final : public SimpleObjectTemplate {
 public:
  explicit KindTemplate(ClassId id) : m_id(id) {}
  ClassId getClassId() override { return m_id; }

 private:
  ~KindTemplate() override = default;
  ClassId m_id;
};


class SoldierImpl : public SimpleObjectImpl, public ISoldierView {
 public:
  using SimpleObjectImpl::SimpleObjectImpl;
  void setAnimationStateByIndex(int32_t, int32_t, int32_t) override {}
  void setFirstPerson(bool on) override { firstPerson.push_back(on); }
  void updateEyeMatrix(float dt) override { updated += dt; }
  const Mat4& getEyeMatrix() override { return eye; }
  std::vector<bool> firstPerson;
  float updated = 0.0f;
  Mat4 eye = Mat4::identity();
};
using Soldier = ObjectShell<SoldierImpl, CLSID_PlayerObject>;

class Selector final : public RefCounted<ILodSelector> {
 public:
  explicit Selector(ClassId id) : m_id(id) {}
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  void setComparisonValue(float v) override { values.push_back(v); }
  ClassId getClassId() override { return m_id; }
  int32_t selectFor(IBase*) override { return 0; }
  float getComparisonValue() override { return values.empty() ? 0.0f : values.back(); }
  int32_t select(IObject*) override { return 0; }
  void parsePath(ILodSelectorTemplate*) override {}
  void init(ILodSelectorTemplate*) override {}
  void setDestroyed(bool) override {}
  bool isDestroyed() override { return false; }
  std::vector<float> values;

 private:
  ClassId m_id;
};

class LodImpl : public SimpleObjectImpl, public ILodObject {
 public:
  using SimpleObjectImpl::SimpleObjectImpl;
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_ILodObject) return static_cast<ILodObject*>(this);
    return SimpleObjectImpl::queryInterface(iid);
  }
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  ILodSelector* getLodSelector() override { return selector; }
  const std::vector<IObject*>& getLodChildren() override { return m_children; }
  void initFromTemplate(IObjectTemplate*) override {}
  bool setLodSelector(const std::string&) override { return false; }
  ILodSelector* selector = nullptr;

 private:
  std::vector<IObject*> m_children;
};
using Lod = ObjectShell<LodImpl, CLSID_PlayerObject>;

class RemotePlayer final : public Player {
 public:
  ~RemotePlayer() override = default;
  bool isRemote() override { return true; }
};

class CameraPositionTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    run("ObjectTemplate.create SimpleObject hull\nObjectTemplate.create Camera cam\nObjectTemplate.CVMTrace 1\n");
    m_hull = g_objectTemplateManager->findTemplate("hull");
    m_cam = g_objectTemplateManager->findTemplate("cam");
  }
  void TearDown() override {
    for (IObject* root : m_roots) root->destroy();
    for (KindTemplate* t : m_kinds) t->release();
    ToolFolderTest::TearDown();
  }
  template <class Shell>
  auto* make(IObjectTemplate* objectTemplate = nullptr) {
    auto* object = new Shell(objectTemplate ? objectTemplate : m_hull);
    return object;
  }
  KindTemplate* kind(ClassId id) {
    m_kinds.push_back(new KindTemplate(id));
    return m_kinds.back();
  }
  // A position with a camera under a plain part.
  CameraObjectImpl* cameraIn(IObject* position) {
    IObject* mount = m_hull->createObject();
    position->addChild(mount);
    auto* camera = static_cast<CameraObjectImpl*>(m_cam->createObject());
    mount->addChild(camera);
    return camera;
  }
  ControlledImpl* position() {
    auto* p = make<Controlled>();
    m_roots.push_back(p);
    return p;
  }

  IObjectTemplate* m_hull = nullptr;
  IObjectTemplate* m_cam = nullptr;
  std::vector<IObject*> m_roots;
  std::vector<KindTemplate*> m_kinds;
};

TEST_F(CameraPositionTest, PcoIdComesFromTheTemplateOrTheNearestPositionOnce) {
  ControlledImpl* vehicle = position();
  vehicle->pcoId = 4;
  CameraObjectImpl* camera = cameraIn(vehicle);
  EXPECT_EQ(camera->getPcoId(), 4);
  vehicle->pcoId = 7;
  EXPECT_EQ(camera->getPcoId(), 4);  // looked up once

  IObject* alone = m_cam->createObject();
  m_roots.push_back(alone);
  EXPECT_EQ(static_cast<CameraObjectImpl*>(alone)->getPcoId(), 0);

  run("ObjectTemplate.create Camera fixed\nObjectTemplate.pcoId 2\n");
  IObject* fixed = g_objectTemplateManager->findTemplate("fixed")->createObject();
  vehicle->addChild(fixed);
  EXPECT_EQ(static_cast<CameraObjectImpl*>(fixed)->getPcoId(), 2);
}

TEST_F(CameraPositionTest, CockpitLevelFollowsTheInsideViewOfALocalPlayer) {
  ControlledImpl* vehicle = position();
  // The first LOD object has another selector; the search goes on below it.
  auto* outer = make<Lod>(kind(38055));
  auto* inner = make<Lod>(kind(38055));
  Selector distance(38057), compare(38065);
  outer->selector = &distance;
  inner->selector = &compare;
  vehicle->addChild(outer);
  outer->addChild(inner);
  CameraObjectImpl* camera = cameraIn(vehicle);

  ASSERT_TRUE(camera->setViewMode(CVMChase, 0, false));
  ASSERT_TRUE(camera->setViewMode(CVMInside, 0, false));
  ASSERT_TRUE(camera->setViewMode(CVMTrace, 0, false));
  EXPECT_EQ(compare.values, (std::vector<float>{0.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(distance.values.empty());

  // Another machine's player in the position leaves the model alone.
  RemotePlayer remote;
  vehicle->seat(&remote);
  compare.values.clear();
  camera->setViewMode(CVMInside, 0, false);
  EXPECT_TRUE(compare.values.empty());
  vehicle->seat(nullptr);
  // A player leaving resets to the outside model.
  camera->handleEvent(3, 0);
  EXPECT_EQ(compare.values.back(), 0.0f);

  // Below the position's own template class the search stops.
  ControlledImpl* other = position();
  auto* stop = make<Soldier>(kind(50370));
  auto* hidden = make<Lod>(kind(38055));
  Selector unreached(38065);
  hidden->selector = &unreached;
  other->addChild(stop);
  other->addChild(hidden);
  cameraIn(other)->setViewMode(CVMChase, 0, false);
  EXPECT_TRUE(unreached.values.empty());
}

TEST_F(CameraPositionTest, SoldierEyeAndFirstPerson) {
  // A soldier seated in the position: the inside view looks through his eyes.
  ControlledImpl* vehicle = position();
  auto* seated = make<Soldier>(kind(CLSID_KsSoldierTemplate));
  m_roots.push_back(seated);
  vehicle->occupant = seated;
  CameraObjectImpl* camera = cameraIn(vehicle);
  seated->eye.setRow(3, {0.0f, 1.5f, 0.25f}, 1.0f);
  vehicle->setPosition({10.0f, 0.0f, 0.0f});

  Mat4 out;
  ASSERT_TRUE(camera->computeView(0.1f, out));
  EXPECT_EQ(out.row(3), (Vec3{10.0f, 1.5f, 0.25f}));
  EXPECT_EQ(seated->updated, 0.0f);  // only a disabled soldier is advanced here
  seated->setFlags(OFDisabled, 0);
  camera->computeView(0.1f, out);
  EXPECT_FLOAT_EQ(seated->updated, 0.1f);
  camera->updateSoldierView(0.2f);
  EXPECT_FLOAT_EQ(seated->updated, 0.3f);

  camera->setViewMode(CVMChase, 0, false);
  camera->setViewMode(CVMChase, 0, false);  // unchanged: no second switch
  camera->setViewMode(CVMInside, 0, false);
  EXPECT_EQ(seated->firstPerson, (std::vector<bool>{false, true}));

  // A camera hanging in the soldier himself uses his eye as it is.
  auto* walker = make<Soldier>(kind(CLSID_KsSoldierTemplate));
  m_roots.push_back(walker);
  walker->eye.setRow(3, {0.0f, 2.0f, 0.0f}, 1.0f);
  auto* own = static_cast<CameraObjectImpl*>(m_cam->createObject());
  walker->addChild(own);
  own->computeView(0.1f, out);
  EXPECT_EQ(out.row(3), (Vec3{0.0f, 2.0f, 0.0f}));
  EXPECT_EQ(walker->updated, 0.0f);
  own->setViewMode(CVMChase, 0, false);
  EXPECT_EQ(walker->firstPerson, (std::vector<bool>{false}));
}

TEST_F(CameraPositionTest, ZoomAppliesThePositionsFieldOfViewAndRestoresIt) {
  ControlledImpl* vehicle = position();
  vehicle->fov = 0.5f;
  CameraObjectImpl* camera = cameraIn(vehicle);
  auto* view = new RenderView();
  view->setFov(1.0f);
  camera->applyZoom(view);
  EXPECT_FLOAT_EQ(view->getFov(), 0.5f);
  EXPECT_TRUE(view->getUserFlag());
  camera->applyZoom(view);  // still wanted
  EXPECT_FLOAT_EQ(view->getFov(), 0.5f);

  vehicle->fov = 0.0f;
  camera->applyZoom(view);
  EXPECT_FLOAT_EQ(view->getFov(), 1.0f);
  EXPECT_FALSE(view->getUserFlag());

  // A camera outside any position restores nothing it did not zoom.
  IObject* alone = m_cam->createObject();
  m_roots.push_back(alone);
  static_cast<CameraObjectImpl*>(alone)->applyZoom(view);
  static_cast<CameraObjectImpl*>(alone)->applyZoom(nullptr);
  EXPECT_FLOAT_EQ(view->getFov(), 1.0f);
  view->release();
}

}  // namespace
}  // namespace orka::tes2::tool::test
