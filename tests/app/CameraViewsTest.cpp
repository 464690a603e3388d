// Camera views: objects drawn between the transforms before and after the
// frame's fixed steps on a controlled clock, and the passes of one view in
// order on the headless device's call record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CameraViews.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/GeometryModule.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/NullTerrain.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IoClock.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/RendererParts.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/sky/Sky.h"
#include "engine/terrain/ITerrainGeometryView.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectDrawer.h"
#include "engine/world/RotationalBundle.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

using namespace orka::tes2;
using world::IObject;

double g_now = 0.0;
double controlledClock() { return g_now; }

std::vector<std::string> g_errors;
void keepError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
               const std::string&) {
  g_errors.push_back(message);
}

// Where the passes of a view leave a mark in the device's call record.
d3d8::HeadlessControl* g_control = nullptr;
void mark(const std::string& what) {
  if (g_control) g_control->record("#" + what);
}

class TestPlayer final : public RefCounted<world::IPlayer> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  ClassId getClassId() override { return world::CLSID_Player; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  void setAttributes(world::PlayerAttributes) override {}
  bool testAttributes(world::PlayerAttributes) override { return false; }
  void handleMessage(uint32_t, uint32_t) override {}
  int32_t getIndex() override { return 0; }
  void setIndex(int32_t) override {}
  void handleInput(const io::InputState*, float) override {}
  world::ICamera* getCamera() override { return camera; }
  IObject* getVehicle() override { return vehicle; }
  bool setVehicle(IObject* object, int32_t) override {
    vehicle = object;
    return true;
  }
  int32_t getInputId() override { return 0; }
  int32_t getId() override { return 1; }
  void setId(int32_t) override {}
  void setRemote(bool) override {}
  bool isRemote() override { return false; }
  void setBot(bool) override {}
  bool isBot() override { return false; }

  IObject* vehicle = nullptr;
  world::ICamera* camera = nullptr;

 private:
  std::string m_name = "local";
};

class TestGame final : public RefCounted<orka::tes2::test::StubGame> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  world::IPlayer* getPlayer(int32_t id) override { return id == 1 ? player : nullptr; }
  int32_t getGameStatus() override { return status; }

  world::IPlayer* player = nullptr;
  int32_t status = 0;
};

// Keeps the transform each watched object has while the objects are drawn.
class RecordingDrawer final : public RefCounted<world::IObjectDrawer> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  void draw(float) override {
    mark("drawer");
    passActive = objectsPassActive;
    for (IObject* o : watched) drawn[o] = o->getParent() ? o->getRelativeTransform() : o->getTransform();
  }
  void drawAllObjects() override {}
  void drawObject(IObject*) override {}
  void drawMeshObjects() override {}
  const world::ObjectList& getVisibleObjectList(bool) override { return m_none; }
  void setRenderView(IRenderView* v) override { view = v; }
  IRenderView* getRenderView() override { return view; }
  void setDrawParameter(IBase*) override {}
  IBase* getDrawParameter() override { return nullptr; }

  std::vector<IObject*> watched;
  std::map<IObject*, Mat4> drawn;
  IRenderView* view = nullptr;
  int32_t passActive = 0;

 private:
  world::ObjectList m_none;
};

// A template whose objects are plain composites; answers the rotational-bundle kind when asked to.
class KindTemplate final : public RefCounted<world::IObjectTemplate> {
 public:
  KindTemplate(ClassId id, bool rotational) : m_id(id), m_rotational(rotational) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == world::IID_IObjectTemplate ? this : nullptr;
  }
  ClassId getClassId() override { return m_id; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return 0; }
  void setFlags(uint32_t, uint32_t) override {}
  IObject* createObject() override { return new world::PlayerObject(this); }
  float getCullRadiusScale() override { return 1.0f; }
  world::IObjectTemplate* queryTemplateInterface(uint32_t family) override {
    return m_rotational && family == world::CLSID_RotationalBundleTemplate ? this : nullptr;
  }

 private:
  ClassId m_id;
  bool m_rotational;
  std::string m_name = "kind";
};

class EditorView final : public ITerrainEditorView {
 public:
  bool isActive() override { return active; }
  Mat4 getCameraMatrix() override { return camera; }
  bool showFirstText() override { return false; }
  std::string getFirstText() override { return {}; }
  std::string getSecondText() override { return {}; }
  std::string getThirdText() override { return {}; }

  bool active = true;
  Mat4 camera;
};

bool sameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

Mat4 at(const Vec3& position) {
  Mat4 m;
  m.setRow(3, position, 1.0f);
  return m;
}

class InterpolationTest : public ::testing::Test {
 protected:
  InterpolationTest() {
    world.manager()->initGrid({-500, -500}, {500, 500}, 0, {});
    io::setSystemTimeSource(controlledClock);
    setDebugHandler(DTError, keepError);
    g_errors.clear();

    view = new RenderView();
    view->setFov(1.2f);
    view->setFar(300.0f);
    view->setCameraMatrix(at({0, 1, 0}));  // looking along +z
    mainView = new RenderView();
    g_currentRenderView = mainView;

    display = application.display.get();
    display->objectDrawer = drawer;
    display->playerRenderView = [this](world::IPlayer* p) { return p == player ? view : nullptr; };
    game->player = player;
    world::g_game = game;
    application.localPlayerIds = {1};
    application.stepCount = 2;

    // A long gap restarts the sampling clock: the batch starts at 1.0.
    io::InputSampler::resetClock();
    application.inputSampler = std::make_unique<io::InputSampler>(30.0f, 16);
    g_now = 1.0;
    application.inputSampler->update();

    vehicle = makeMobile({10, 1, 20});
    player->vehicle = vehicle;
  }
  ~InterpolationTest() override {
    display->objectDrawer = nullptr;
    world::g_game = nullptr;
    g_currentRenderView = nullptr;
    restoreSavedTransforms();
    world.manager()->removeAllObjects();
    visibleObjects.clear();
    view->release();
    mainView->release();
    drawer->release();
    player->release();
    game->release();
    setDebugHandler(DTError, nullptr);
    io::setSystemTimeSource(nullptr);
  }

  IObject* makeMobile(const Vec3& position) {
    IObject* o = world::test::makeGriddedObject(position, 1.0f, world::OFMobile | world::OFCollision);
    drawer->watched.push_back(o);
    return o;
  }
  // Records the previous transforms, runs the "update", and draws the view at the given time.
  void frame(const std::function<void()>& update, double drawTime) {
    display->prepareViews();
    update();
    world.manager()->updateGrid();
    g_now = drawTime;
    drawer->drawn.clear();
    display->renderCameraView(player, mainView);
  }

  static constexpr double c_start = 1.0;
  static constexpr double c_window = 2.0 / 30.0;

  world::test::WorldEnvironment world;
  ks::Setup application;
  GameDisplay* display = nullptr;
  RenderView* view = nullptr;
  RenderView* mainView = nullptr;
  RecordingDrawer* drawer = new RecordingDrawer();
  TestPlayer* player = new TestPlayer();
  TestGame* game = new TestGame();
  IObject* vehicle = nullptr;
};

TEST_F(InterpolationTest, MobileRootsAreDrawnAtTheirPlaceInTheWindowAndPutBackAfter) {
  IObject* box = makeMobile({0, 1, 20});
  world.manager()->updateGrid();
  struct Case {
    const char* name;
    double time;
    float x;
  };
  const Case cases[] = {
      {"middle of the window", c_start + c_window / 2, 1.0f},
      {"after its end", c_start + 0.5, 2.0f},
      {"a quarter window before its start", c_start - c_window / 4, -0.5f},
  };
  for (const Case& c : cases) {
    box->setPosition({0, 1, 20});
    vehicle->setPosition({10, 1, 20});
    frame(
        [&] {
          box->setPosition({2, 1, 20});
          vehicle->setPosition({12, 1, 20});
        },
        c.time);
    ASSERT_TRUE(drawer->drawn.count(box)) << c.name;
    EXPECT_NEAR(drawer->drawn[box].at(3, 0), c.x, 1e-4) << c.name;
    EXPECT_EQ(drawer->drawn[box].at(3, 2), 20.0f) << c.name;
    // The player's own vehicle is in the visible list too, yet moves by the same share only once.
    EXPECT_NEAR(drawer->drawn[vehicle].at(3, 0), 10.0f + c.x, 1e-4) << c.name;
    EXPECT_TRUE(sameBits(box->getTransform(), at({2, 1, 20}))) << c.name;
    EXPECT_TRUE(sameBits(vehicle->getTransform(), at({12, 1, 20}))) << c.name;
    EXPECT_TRUE(savedTransforms.empty());
  }
  // Only the view drawn before the window left its mark.
  EXPECT_NEAR(interpolationUnderflowMs, -1000.0 * c_window / 4, 1e-2);
  EXPECT_EQ(drawer->passActive, 1);
  EXPECT_EQ(objectsPassActive, 0);
  EXPECT_EQ(drawer->view, view);
}

TEST_F(InterpolationTest, NewObjectsAndJumpsAreDrawnWhereTheyAre) {
  IObject* riser = makeMobile({0, 1, 20});
  IObject* climber = makeMobile({4, 1, 20});
  world.manager()->updateGrid();
  IObject* created = nullptr;
  frame(
      [&] {
        created = makeMobile({-4, 1, 20});
        riser->setPosition({0, 5, 20});     // rose 4.0: a jump
        climber->setPosition({4, 4.9f, 20});  // rose 3.9: a movement
      },
      c_start + c_window / 2);
  EXPECT_EQ(created->getPreviousTransform().at(3, 1), world::c_noPreviousTransformY);
  EXPECT_TRUE(sameBits(drawer->drawn[created], at({-4, 1, 20})));
  EXPECT_TRUE(sameBits(drawer->drawn[riser], at({0, 5, 20})));
  EXPECT_NEAR(drawer->drawn[climber].at(3, 1), 2.95f, 1e-4);
}

TEST_F(InterpolationTest, RotatingPartsTurnHalfWayAndOtherPartsKeepTheirPlace) {
  KindTemplate rotating(38013, true), plain(38014, false);
  IObject* body = makeMobile({0, 1, 20});
  IObject* turret = rotating.createObject();
  IObject* wheel = plain.createObject();
  body->addChild(turret);
  body->addChild(wheel);
  ASSERT_EQ(body->getFirstChild(), turret);
  ASSERT_EQ(turret->getNextSibling(), wheel);
  drawer->watched.push_back(turret);
  drawer->watched.push_back(wheel);
  Mat4 turned;
  turned.setRotationY(90.0f);
  world.manager()->updateGrid();

  frame(
      [&] {
        turret->setRelativeTransform(turned);
        wheel->setRelativeTransform(at({1, 0, 0}));
      },
      c_start + c_window / 2);
  Mat4 half;
  half.setRotationY(45.0f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(drawer->drawn[turret].m[i], half.m[i], 1e-5) << i;
  EXPECT_TRUE(sameBits(drawer->drawn[wheel], at({1, 0, 0})));
  EXPECT_TRUE(sameBits(turret->getRelativeTransform(), turned));
}

TEST_F(InterpolationTest, TerrainEditorViewUsesItsCameraAndInterpolatesNothing) {
  IObject* box = makeMobile({0, 1, 20});
  world.manager()->updateGrid();
  EditorView editor;
  editor.camera = at({7, 8, 9});
  display->terrainEditor = &editor;
  frame([&] { box->setPosition({2, 1, 20}); }, c_start + c_window / 2);
  display->terrainEditor = nullptr;
  EXPECT_TRUE(sameBits(drawer->drawn[box], at({2, 1, 20})));
  EXPECT_TRUE(sameBits(view->getCameraMatrix(), editor.camera));
}

TEST_F(InterpolationTest, MissingViewsAreLoggedAndNothingIsInterpolated) {
  IObject* box = makeMobile({0, 1, 20});
  world.manager()->updateGrid();
  display->playerRenderView = nullptr;
  frame([&] { box->setPosition({2, 1, 20}); }, c_start + c_window / 2);
  EXPECT_EQ(std::count(g_errors.begin(), g_errors.end(), "no renderview"), 2);
  EXPECT_TRUE(drawer->drawn.empty());
  EXPECT_TRUE(sameBits(box->getTransform(), at({2, 1, 20})));
  EXPECT_EQ(g_currentRenderView, nullptr);
}

// The standard mesh renderer's batches, marked in the call record.
class MarkingMeshes final : public RefCounted<geom::IStandardMeshRenderer> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == geom::IID_IStandardMeshRenderer ? this : nullptr;
  }
  void fetchSubShaderBuilder() override {}
  geom::IStandardMeshSubShaderBuilder* getSubShaderBuilder() override { return nullptr; }
  void drawOwnFieldOfView(bool flag) override { mark(std::string("firstperson ") + (flag ? "1" : "0")); }
  void drawOpaque(bool flag) override { mark(std::string("opaque ") + (flag ? "1" : "0")); }
  void drawTranslucent(bool flag) override { mark(std::string("transparent ") + (flag ? "1" : "0")); }
  void drawAllStatesOff() override {}
  void addGeometry(geom::IStandardMeshDrawable*) override {}
  void removeGeometry(geom::IStandardMeshDrawable*) override {}
  void queueGeometry(geom::IStandardMeshDrawable*, IRenderView*, geom::IRenderContext*) override {}
  void queueAnimatedGeometry(geom::IStandardMeshDrawable*, IRenderView*, geom::IRenderContext*) override {}
  void beginImmediate(IRenderView*, bool) override {}
  void flushImmediate() override {}
  void setEnable(bool) override {}
  bool getEnable() override { return true; }
  void setLightDirection(const Vec3& v) override { light = v; }
  const Vec3& getLightDirection() override { return light; }
  void setLightColor(const Vec3&) override {}
  const Vec3& getLightColor() override { return light; }
  void setAmbientColor(const Vec3&) override {}
  const Vec3& getAmbientColor() override { return light; }
  void reloadLightmaps() override {}
  void loadLightmaps() override {}
  void unloadLightmaps() override {}
  void loadLightmapPalette() override {}
  IBase* getSkinningShader() override { return nullptr; }

  Vec3 light;
};

class MarkingTerrainDraw final : public RefCounted<geom::ITerrainGeometryView> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == geom::IID_ITerrainGeometryView ? this : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 0.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  void render(IRenderView*, bool) override { mark("terrain"); }
  int32_t getLodCount() override { return 0; }
  float negate(float value) override { return -value; }
  void setUserData(void*, void*) override {}

 private:
  BoundingBox m_box;
};

class MarkingTerrain final : public RefCounted<geom::TerrainDefaults> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IBase || iid == geom::IID_ITerrain) return this;
    return iid == geom::IID_ITerrainGeometryView ? draw.get() : nullptr;
  }
  void setLightDirection(const Vec3& direction) override { sunDirections.push_back(direction); }
  void renderWater(IRenderView*, bool) override { mark("water"); }

  std::unique_ptr<MarkingTerrainDraw, void (*)(MarkingTerrainDraw*)> draw{new MarkingTerrainDraw(),
                                                                          [](MarkingTerrainDraw* d) { d->release(); }};
  std::vector<Vec3> sunDirections;
};

// A sky box that is no mesh: the sky sets its states around it and draws nothing.
class BoxGeometry final : public RefCounted<geom::IGeometry> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == geom::IID_IGeometry ? this : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 1.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}

 private:
  BoundingBox m_box;
};

class BoxTemplate final : public RefCounted<geom::IGeometryTemplate> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == geom::IID_IGeometryTemplate ? this : nullptr;
  }
  ClassId getClassId() override { return 0; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  geom::IGeometry* createGeometry() override { return new BoxGeometry(); }
  void setUsed(bool) override {}
  bool isUsed() override { return true; }

 private:
  std::string m_name = "SkyBox";
};

class SkyBoxTemplates final : public RefCounted<geom::IGeometryTemplateManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  void addTemplate(geom::IGeometryTemplate*, const std::string&) override {}
  geom::IGeometryTemplate* createTemplate(ClassId, const std::string&) override { return nullptr; }
  geom::IGeometryTemplate* getTemplate(const std::string& name) override { return name == "SkyBox" ? &box : nullptr; }
  void setActiveTemplate(geom::IGeometryTemplate*) override {}
  geom::IGeometryTemplate* getActiveTemplate() override { return nullptr; }
  void deleteAll() override {}
  const std::vector<geom::IGeometryTemplate*>& getUsedTemplates() override { return m_none; }
  std::string getTemplateFile(geom::IGeometryTemplate*) override { return {}; }
  void createGeometries() override {}
  void releaseGeometries() override {}

  BoxTemplate box;

 private:
  std::vector<geom::IGeometryTemplate*> m_none;
};

class CameraViewPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    control = d3d8::installHeadlessDirect3D();
    g_control = control.get();
    display = application.display.get();
    renderer = new PCDX8Renderer();
    ASSERT_TRUE(renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr));
    RenderStateCache::init();

    previousMeshes = geom::g_standardMeshRenderer;
    geom::g_standardMeshRenderer = static_cast<geom::IStandardMeshRenderer*>(&meshes);
    previousTerrain = geom::gTerrain;
    geom::gTerrain = &terrain;
    world::g_game = &game;
    terrainSunDirectionSet = false;
    previousTemplates = geom::g_geometryTemplateManager;
    geom::g_geometryTemplateManager = &skyBoxes;
    sky::sky().initSky();
    sky::sky().sunLightDirection = {0, 3, 4};

    view = new RenderView();
    view->setViewport(0.5f, 0.0f, 0.5f, 1.0f);
    view->setCameraMatrix(at({0, 1, 0}));
    display->playerRenderView = [this](world::IPlayer*) { return view; };
    display->objectDrawer = &drawer;
    display->fogStart = 20.0f;
    display->fogEnd = 300.0f;
    display->globalAmbientColor = 0x336699;
  }
  void TearDown() override {
    display->objectDrawer = nullptr;
    world::g_game = nullptr;
    geom::gTerrain = previousTerrain;
    geom::g_standardMeshRenderer = previousMeshes;
    g_currentRenderView = nullptr;
    sky::resetSky();
    geom::g_geometryTemplateManager = previousTemplates;
    view->release();
    renderer->release();
    g_control = nullptr;
    setRendererPartFactories({});
    d3d8::setDirect3DBackend(nullptr);
  }
  std::vector<std::string> drawView() {
    const size_t from = control->calls.size();
    display->renderCameraView(&player, nullptr);
    return control->callsFrom(from);
  }

  std::shared_ptr<d3d8::HeadlessControl> control;
  ks::Setup application;
  GameDisplay* display = nullptr;
  PCDX8Renderer* renderer = nullptr;
  RenderView* view = nullptr;
  MarkingMeshes meshes;
  MarkingTerrain terrain;
  RecordingDrawer drawer;
  TestPlayer player;
  TestGame game;
  IBase* previousMeshes = nullptr;
  geom::ITerrain* previousTerrain = nullptr;
  SkyBoxTemplates skyBoxes;
  geom::IGeometryTemplateManager* previousTemplates = nullptr;
};

// Each wanted line (a prefix) is found after the one before it.
::testing::AssertionResult inOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
  size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < calls.size() && calls[at].compare(0, w.size(), w) != 0) ++at;
    if (at == calls.size()) return ::testing::AssertionFailure() << "\"" << w << "\" missing or out of order";
    ++at;
  }
  return ::testing::AssertionSuccess();
}

bool contains(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; });
}

TEST_F(CameraViewPasses, DrawsThePassesInOrder) {
  const std::vector<std::string> calls = drawView();
  // The sky turns the depth buffer off (render state 7) around its box.
  EXPECT_TRUE(inOrder(calls, {"SetViewport(400, 0, 400, 600,", "SetTransform(2)", "SetTransform(3)",
                              "SetRenderState(7, 0)",
                              "SetRenderState(35, 0)", "SetRenderState(140, 3)", "SetRenderState(48, 1)",
                              "SetRenderState(36, 1101004800)", "SetRenderState(37, 1133903872)",
                              "SetRenderState(139, 3368601)", "SetLight(0)", "SetRenderState(137, 1)",
                              "LightEnable(0, 1)", "#drawer", "#opaque 1", "#terrain", "#water", "#transparent 1",
                              "SetRenderState(35, 0)", "SetRenderState(140, 0)", "SetRenderState(48, 0)",
                              "Clear(0, 2, ", "SetTextureStageState(0, 19, 3323740160)", "#firstperson 1"}));
  // The depth clear: depth 1, stencil 0.
  for (const std::string& c : calls) {
    if (c.rfind("Clear(", 0) == 0) {
      EXPECT_EQ(c.substr(c.size() - 7), ", 1, 0)");
    }
  }
  // The sun shines against the sky's sun direction; the terrain takes it as it is, once a run.
  EXPECT_NEAR(display->sunLight.direction.y, -0.6f, 1e-6);
  EXPECT_NEAR(display->sunLight.direction.z, -0.8f, 1e-6);
  EXPECT_TRUE(meshes.light == display->sunLight.direction);
  ASSERT_EQ(terrain.sunDirections.size(), 1u);
  EXPECT_NEAR(terrain.sunDirections[0].z, 0.8f, 1e-6);
  EXPECT_EQ(g_currentRenderView, view);
  drawView();
  EXPECT_EQ(terrain.sunDirections.size(), 1u);
}

// The sky's cloud block sets a fog colour of its own; the view's colour must
// still be the device's when the world after it is drawn.
TEST_F(CameraViewPasses, TheViewsFogColourOutlastsTheSkysBlock) {
  display->fogColorVec = 0x3F7FBF;
  renderer->beginScene();
  drawView();
  RenderStateCache::applyStates();  // as the next draw does
  uint32_t colour = 0;
  renderer->getDevice()->GetRenderState(d3d8::D3DRS_FOGCOLOR, &colour);
  EXPECT_EQ(colour, 0x3F7FBFu);
  renderer->endScene();
}

TEST_F(CameraViewPasses, SwitchesAndPauseLeaveOutTheirPasses) {
  struct Case {
    const char* name;
    int32_t status;
    bool drawTerrain, drawObjects, drawSky;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"paused", world::GSPaused, true, true, true, {"#firstperson 1", "#terrain", "SetRenderState(7, 0)"}, {"Clear("}},
      {"no terrain", 0, false, true, true, {"Clear(", "#opaque 1"}, {"#terrain", "#water"}},
      {"no objects", 0, true, false, true, {"SetRenderState(140, 3)"},
       {"#drawer", "#opaque", "#terrain", "#transparent", "Clear(", "#firstperson"}},
      {"no sky", 0, true, true, false, {"#drawer", "Clear("}, {"SetRenderState(7, 0)"}},
  };
  for (const Case& c : cases) {
    game.status = c.status;
    display->drawTerrain = c.drawTerrain;
    display->drawObjects = c.drawObjects;
    display->drawSky = c.drawSky;
    rend::setVertexFogMode(0, false);  // so the view's fog mode shows again
    const std::vector<std::string> calls = drawView();
    for (const std::string& p : c.present) EXPECT_TRUE(contains(calls, p)) << c.name << ": " << p;
    for (const std::string& a : c.absent) EXPECT_FALSE(contains(calls, a)) << c.name << ": " << a;
  }
}

}  // namespace
}  // namespace orka::ks
