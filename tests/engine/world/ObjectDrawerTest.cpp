#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/geom/NullTerrain.h"
#include "engine/rend/RenderView.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/ObjectDrawer.h"

namespace orka::tes2::world::test {
namespace {

std::vector<std::string> g_drawn;

// Records its draws; answers the priority interface too.
class RecordingGeometry final : public RefCounted<geom::IGeometry, IGeometryPriority> {
 public:
  RecordingGeometry(std::string label, int32_t kind) : m_label(std::move(label)), m_kind(kind) {}
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IGeometryPriority) return static_cast<IGeometryPriority*>(this);
    return iid == IID_IBase || iid == geom::IID_IGeometry ? static_cast<geom::IGeometry*>(this) : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 1.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float value, float elapsed) override { brightness.push_back({value, elapsed}); }
  void drawGeometry(IRenderView* view, IBase* parameter) override {
    g_drawn.push_back(m_label);
    lastView = view;
    lastParameter = parameter;
  }
  int32_t getSortKind() override { return m_kind; }
  void setPriority(float value) override { priority = value; }

  IRenderView* lastView = nullptr;
  IBase* lastParameter = nullptr;
  float priority = 0.0f;
  std::vector<std::pair<float, float>> brightness;

 private:
  std::string m_label;
  int32_t m_kind;
  BoundingBox m_box{{-1, -1, -1}, {1, 1, 1}};
};

class Watched final : public PlayerObject {
 public:
  void preDraw(float, float distance) override { distances.push_back(distance); }
  std::vector<float> distances;
};

class PausableGame final : public RefCounted<orka::tes2::test::StubGame> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  int32_t getGameStatus() override { return status; }
  int32_t status = 0;
};

class ObjectDrawerTest : public ::testing::Test {
 protected:
  ObjectDrawerTest() {
    world.manager()->initGrid({-500, -500}, {500, 500}, 0, {});
    view = new RenderView();
    view->setFov(1.2f);
    view->setFar(300.0f);
    Mat4 camera;
    camera.setRow(3, {0, 1, 0}, 1.0f);  // level, looking along +z
    view->setCameraMatrix(camera);
    g_currentRenderView = view;
    g_drawn.clear();
  }
  ~ObjectDrawerTest() override {
    g_game = nullptr;
    g_currentRenderView = nullptr;
    world.manager()->removeAllObjects();
    view->release();
  }
  template <class T = PlayerObject>
  T* at(float z, const std::string& label, int32_t kind, uint32_t flags = OFCollision) {
    T* o = new T();
    auto* geometry = new RecordingGeometry(label, kind);
    o->setComponent(CIGeometry, static_cast<geom::IGeometry*>(geometry));
    geometries.push_back(geometry);
    geometry->release();
    o->setFlags(flags | OFVisible, 0);
    o->setPosition({0, 1, z});
    o->setFlags(OFInGrid, 0);
    return o;
  }
  IObjectDrawer* makeDrawer() {
    return static_cast<IObjectDrawer*>(g_classManager->createInstance(CLSID_ObjectDrawer, IID_IObjectDrawer, nullptr));
  }

  WorldEnvironment world;
  RenderView* view;
  std::vector<RecordingGeometry*> geometries;
};

TEST_F(ObjectDrawerTest, NearFirstAscendingThenFarFirstDescendingKindTenAtOnce) {
  at(30, "near30", 0);
  at(20, "tieA", 0);
  at(5, "far5", 2);
  at(20, "tieB", 7);
  at(40, "now", 10);
  at(50, "far50", 2);
  at(50, "far50b", 2);
  at(10, "near10", 0, 0);  // a non-collision object joins the same queues
  world.manager()->updateGrid();
  IObjectDrawer* drawer = makeDrawer();
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->getRenderView(), view);
  drawer->drawAllObjects();
  EXPECT_EQ(g_drawn, (std::vector<std::string>{"now", "near10", "tieA", "tieB", "near30", "far50", "far50b", "far5"}));

  g_drawn.clear();
  drawer->draw(0.1f);
  EXPECT_EQ(g_drawn.size(), 8u);
  EXPECT_EQ(drawer->getVisibleObjectList(false).size(), 7u);
  EXPECT_EQ(drawer->getVisibleObjectList(true).size(), 1u);
  EXPECT_EQ(g_drawn.front(), "now");
  EXPECT_EQ(std::vector<std::string>(g_drawn.end() - 3, g_drawn.end()),
            (std::vector<std::string>{"far50", "far50b", "far5"}));

  // The draw parameter goes unchanged to every draw; without a view nothing is drawn.
  auto* parameter = new RecordingGeometry("parameter", 0);
  IBase* parameterBase = static_cast<geom::IGeometry*>(parameter);
  drawer->setDrawParameter(parameterBase);
  parameter->release();
  g_drawn.clear();
  drawer->drawObject(world.manager()->getCollisionObjectMap().begin()->second);
  EXPECT_EQ(g_drawn, std::vector<std::string>{"near30"});
  EXPECT_EQ(geometries[0]->lastParameter, parameterBase);
  drawer->setRenderView(nullptr);
  g_drawn.clear();
  drawer->draw(0.1f);
  drawer->drawAllObjects();
  drawer->drawMeshObjects();
  EXPECT_TRUE(g_drawn.empty());
  drawer->release();
}

TEST_F(ObjectDrawerTest, PausedPreDrawRunsOnTheFirstPausedListOnly) {
  PausableGame game;
  g_game = &game;
  auto* collision = at<Watched>(20, "c", 0, OFCollision | OFWantsPreDraw);
  auto* other = at<Watched>(30, "n", 0, OFWantsPreDraw);
  world.manager()->updateGrid();
  IObjectDrawer* drawer = makeDrawer();
  drawer->draw(0.1f);
  EXPECT_EQ(collision->distances, std::vector<float>{20.0f});
  EXPECT_EQ(other->distances, std::vector<float>{30.0f});

  game.status = GSPaused;
  for (int frame = 0; frame < 3; ++frame) drawer->draw(0.1f);
  EXPECT_EQ(collision->distances.size(), 2u);
  EXPECT_EQ(other->distances.size(), 1u);
  EXPECT_EQ(g_drawn.size(), 8u);  // geometry is drawn every frame

  game.status = 0;
  drawer->draw(0.1f);
  EXPECT_EQ(collision->distances.size(), 3u);
  EXPECT_EQ(other->distances.size(), 2u);
  drawer->release();
}

class EvenTerrain final : public RefCounted<geom::TerrainDefaults> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == geom::IID_ITerrain) ? this : nullptr;
  }
  float getLightmapIntensity(const Vec3& p) override { return p.z; }
};

TEST_F(ObjectDrawerTest, DynamicShadowLightsTheRootAndEveryDescendant) {
  auto* terrain = new EvenTerrain();
  geom::gTerrain = terrain;
  IObject* root = at(42, "root", 0, OFCollision | OFDynamicShadow);
  IObject* child = at(0, "child", 0, OFCollision | OFDynamicShadow);  // parented: not sampled itself
  root->addChild(child);
  child->setRelativePosition({0, 0, 10});
  world.manager()->updateGrid();
  IObjectDrawer* drawer = makeDrawer();
  drawer->draw(0.25f);
  using Sample = std::vector<std::pair<float, float>>;
  EXPECT_EQ(geometries[0]->brightness, (Sample{{42.0f, 0.25f}}));
  EXPECT_EQ(geometries[1]->brightness, (Sample{{42.0f, 0.25f}}));
  drawer->release();
  geom::gTerrain = nullptr;
  terrain->release();
}

TEST_F(ObjectDrawerTest, PriorityGrowsAsTheCameraComesCloser) {
  view->setFar(100.0f);  // r2 is 200
  at(50, "quarter", 0);
  at(250, "beyond", 0);
  world.manager()->updateGrid();
  auto* calculator = static_cast<IObjectPriorityCalculator*>(
      g_classManager->createInstance(CLSID_ObjectPriorityCalculator, IID_IObjectPriorityCalculator, nullptr));
  ASSERT_NE(calculator, nullptr);
  calculator->calculate();
  EXPECT_FLOAT_EQ(geometries[0]->priority, 4.0f);
  EXPECT_EQ(geometries[1]->priority, 0.0f);
  calculator->release();
}

}  // namespace
}  // namespace orka::tes2::world::test
