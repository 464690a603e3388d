#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/RenderView.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/LodObject.h"
#include "engine/world/LodSelectorTemplates.h"
#include "engine/world/LodSelectors.h"
#include "engine/world/WorldFunctions.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class SphereGeometry final : public RefCounted<geom::IGeometry> {
 public:
  explicit SphereGeometry(float radius) : m_radius(radius) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == geom::IID_IGeometry ? this : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return m_radius; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}

 private:
  float m_radius;
  BoundingBox m_box;
};

void giveGeometry(IObject* object, float radius) {
  auto* geometry = new SphereGeometry(radius);
  object->setComponent(CIGeometry, geometry);
  geometry->release();
}

class LodTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    IModule* module = createLodModule();
    g_classManager->registerModule(module);
    g_lodSelectorTemplateManager = static_cast<ILodSelectorTemplateManager*>(
        g_classManager->createInstance(CLSID_LodObjectTemplateManager, IID_ILodSelectorTemplateManager, nullptr));
    // The dictionary keeps commands for the whole run: the list goes in once.
    static bool registered = false;
    if (!registered) {
      module->init();
      registered = true;
    } else {
      g_objectTemplateManager->registerTemplateType(CLSID_LodObjectTemplate, "LodObject");
    }
    module->release();
    lodObjectDistanceLodFactor = 1.0f;
    lodDistanceEnabled = false;
  }
  void TearDown() override {
    g_currentRenderView = nullptr;
    // Objects hold selectors made from the templates; they go first.
    if (g_objectManager) g_objectManager->removeAllObjects();
    g_lodSelectorTemplateManager->release();
    g_lodSelectorTemplateManager = nullptr;
    ToolFolderTest::TearDown();
  }
  void placeCamera(float x) { g_objectManager->getCamera()->setPosition({x, 0.0f, 0.0f}); }
  ILodSelector* selectorOf(const std::string& templateName) {
    return g_lodSelectorTemplateManager->findTemplate(templateName)->createSelector();
  }
  int32_t levelAt(ILodSelector* selector, IObject* node, float x) {
    placeCamera(x);
    return selector->selectFor(node);
  }
};

TEST_F(LodTest, DistanceSelectorLevelsFollowSquaredDistanceRadiusFactorAndFieldOfView) {
  EXPECT_EQ(run("LodSelectorTemplate.create DistanceSelector Near\n"), "Near");
  run("LodSelectorTemplate.addLodDistance 100\nLodSelectorTemplate.addLodDistance 50\n");
  EXPECT_EQ(run("LodSelectorTemplate.getLodLevelCount\n"), "3");
  EXPECT_EQ(run("LodSelectorTemplate.getLodDistance 0\n"), "50");
  EXPECT_EQ(run("LodSelectorTemplate.getLodDistance 1\n"), "100");
  EXPECT_EQ(run("LodSelectorTemplate.getLodDistance 7\n"), "0");
  EXPECT_EQ(run("LodSelectorTemplate.name\n"), "Near");

  ILodSelector* selector = selectorOf("Near");
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->getClassId(), CLSID_DistanceLodSelector);
  IObject* node = new PlayerObject();
  const struct {
    float distance;
    int32_t level;
  } table[] = {{30, 0}, {50, 0}, {70, 1}, {100, 1}, {150, 2}};
  for (const auto& row : table) EXPECT_EQ(levelAt(selector, node, row.distance), row.level) << row.distance;

  // A clean radius of 40 at 60: 3600 - 1600 is below 2500.
  IObject* wide = new PlayerObject();
  giveGeometry(wide, 40.0f);
  wide->getRadius();
  EXPECT_EQ(levelAt(selector, wide, 60), 0);
  wide->setFlags(OFRadiusDirty, 0);  // a dirty radius counts as 0
  EXPECT_EQ(levelAt(selector, wide, 60), 1);

  EXPECT_EQ(run("Renderer.lodObjectDistanceLodFactor\n"), "1");
  run("Renderer.lodObjectDistanceLodFactor 4\n");
  EXPECT_EQ(levelAt(selector, node, 30), 1);
  EXPECT_EQ(levelAt(selector, node, 60), 2);
  lodObjectDistanceLodFactor = 1.0f;

  auto* view = new RenderView();
  view->setFov(0.5f);
  g_currentRenderView = view;
  EXPECT_EQ(levelAt(selector, node, 70), 0);  // 4900 x 0.25
  EXPECT_EQ(levelAt(selector, node, 150), 1);
  view->setFov(2.0f);
  EXPECT_EQ(levelAt(selector, node, 30), 1);  // 900 x 4
  g_currentRenderView = nullptr;
  view->release();
  selector->release();
}

TEST_F(LodTest, OtherSelectorKindsAndPaths) {
  run("LodSelectorTemplate.create CompareSelector Cmp\nLodSelectorTemplate.addLodComparison 3\n"
      "LodSelectorTemplate.addLodComparison 2\n"
      "LodSelectorTemplate.create DistCompareSelector Half\nLodSelectorTemplate.addLodComparison 0.5\n"
      "LodSelectorTemplate.create DistCompareSelector Cut\nLodSelectorTemplate.addLodComparison 1\n"
      "LodSelectorTemplate.addLodComparison 0.5\nLodSelectorTemplate.addLodDistance 10000\n"
      "LodSelectorTemplate.create DistCompareSelector2 Wreck\nLodSelectorTemplate.addLodDistance 100\n"
      "LodSelectorTemplate.addLodDistance 50\nLodSelectorTemplate.hasDestroyedLod 1\n");
  IObject* node = new PlayerObject();
  placeCamera(500);

  ILodSelector* cmp = selectorOf("Cmp");  // thresholds 4 and 9
  for (auto [value, level] : {std::pair{3.0f, 0}, {5.0f, 1}, {10.0f, 2}}) {
    cmp->setComparisonValue(value);
    EXPECT_EQ(cmp->selectFor(node), level) << value;
  }
  ILodSelector* half = selectorOf("Half");
  half->setComparisonValue(0.5f);
  EXPECT_EQ(half->selectFor(node), 1);
  half->setComparisonValue(0.49f);
  EXPECT_EQ(half->selectFor(node), 0);
  ILodSelector* cut = selectorOf("Cut");
  cut->setComparisonValue(0.75f);
  EXPECT_EQ(levelAt(cut, node, 120), 0);
  EXPECT_EQ(levelAt(cut, node, 50), 1);

  ILodSelector* wreck = selectorOf("Wreck");
  EXPECT_EQ(wreck->getClassId(), 38066);
  wreck->setDestroyed(true);
  EXPECT_EQ(levelAt(wreck, node, 10), 0);  // distance selection is off
  lodDistanceEnabled = true;
  EXPECT_EQ(levelAt(wreck, node, 10), 3);
  wreck->setDestroyed(false);
  EXPECT_EQ(levelAt(wreck, node, 70), 1);
  lodDistanceEnabled = false;

  // Paths: ../sibling reaches the parent's next sibling, a name any template name in any case.
  run("ObjectTemplate.create SimpleObject body\nLodSelectorTemplate.create DistanceSelector Far\n"
      "LodSelectorTemplate.addLodDistance 50\nLodSelectorTemplate.path ../sibling\n");
  ILodSelector* far = selectorOf("Far");
  auto* steps = static_cast<LodSelector*>(far);
  EXPECT_EQ(steps->pathSteps(), (std::vector<uint32_t>{LPSParent, LPSNextSibling}));
  IObject* top = new PlayerObject();
  IObject* parent = new PlayerObject();
  IObject* uncle = new PlayerObject();
  IObject* lodLike = new PlayerObject();
  top->addChild(parent);
  top->addChild(uncle);
  parent->addChild(lodLike);
  uncle->setRelativePosition({100, 0, 0});
  EXPECT_EQ(levelAt(far, lodLike, 0), 1);
  EXPECT_EQ(levelAt(far, uncle, 0), 0);  // the top has no sibling: level 0
  run("LodSelectorTemplate.path /BODY/\n");
  ILodSelector* named = selectorOf("Far");
  EXPECT_EQ(static_cast<LodSelector*>(named)->pathNames(), (std::vector<std::string>{"BODY", ""}));
  run("LodSelectorTemplate.path BODY\n");
  ILodSelector* body = selectorOf("Far");
  IObject* holder = new PlayerObject();
  IObject* part = g_objectTemplateManager->findTemplate("body")->createObject();
  holder->addChild(part);
  part->setRelativePosition({100, 0, 0});
  EXPECT_EQ(levelAt(body, holder, 0), 1);
  for (ILodSelector* s : {cmp, half, cut, wreck, far, named, body}) s->release();
}

TEST_F(LodTest, ConsoleCommandsFollowTheActiveTemplate) {
  const struct {
    const char* line;
    const char* printed;
  } table[] = {
      {"LodSelectorTemplate.getActive\n", "No lod selector template"},
      {"LodSelectorTemplate.create Standard X\n", "No lod selector template"},
      {"LodSelectorTemplate.create CompareSelector Gun\n", "Gun"},
      {"LodSelectorTemplate.addLodDistance 5\n", "Unknown object or method!"},
      {"LodSelectorTemplate.getActive\n", "Gun"},
      {"LodSelectorTemplate.create DistanceSelector GUN\n", "No lod selector template"},
      {"LodSelectorTemplate.addLodComparison 1\n", "Unknown object or method!"},
      {"LodSelectorTemplate.active gun\n", ""},
      {"LodSelectorTemplate.getLodLevelCount\n", "1"},
      {"LodSelectorTemplate.create DistCompareSelector Dc\n", "Dc"},
      {"LodSelectorTemplate.addLodDistance 7\n", ""},
      {"LodSelectorTemplate.getLodDistance 0\n", "Unknown object or method!"},
      {"LodSelectorTemplate.active nothing\n", ""},
      {"LodSelectorTemplate.getActive\n", "No lod selector template"},
      {"LodSelectorTemplate.active distanceselector\n", ""},
      {"LodSelectorTemplate.getActive\n", "distanceselector"},
      {"LodSelectorTemplate.getLodLevelCount\n", "1"},
  };
  for (const auto& row : table) EXPECT_EQ(run(row.line), row.printed) << row.line;
  auto* dc = static_cast<IDistCompareSelectorTemplate*>(
      g_lodSelectorTemplateManager->findTemplate("DC")->queryInterface(IID_IDistCompareSelectorTemplate));
  EXPECT_EQ(dc->getCutOffDistance(), 7.0f);
  EXPECT_EQ(g_lodSelectorTemplateManager->findTemplate("DISTANCESELECTOR"),
            g_lodSelectorTemplateManager->findTemplate("distanceselector"));

  run("LodSelectorTemplate.create DistanceSelector Near\nLodSelectorTemplate.addLodDistance 100\n"
      "LodSelectorTemplate.addLodDistance 50\n");
  EXPECT_EQ(run("LodSelectorTemplate.printScript\n"),
            "LodSelectorTemplate.create DistanceSelector Near\r\nLodSelectorTemplate.addLodDistance 50\r\n"
            "LodSelectorTemplate.addLodDistance 100\r\n");
  run("LodSelectorTemplate.deleteAll\n");
  EXPECT_EQ(run("LodSelectorTemplate.printScript\n"), "");
  EXPECT_EQ(g_lodSelectorTemplateManager->findTemplate("Near"), nullptr);
}

constexpr char c_savedTemplates[] =
    "rem\r\nrem *** Near ***\r\nrem\r\n"
    "LodSelectorTemplate.create DistanceSelector Near\r\n"
    "LodSelectorTemplate.addLodDistance 50\r\n"
    "LodSelectorTemplate.addLodDistance 100\r\n"
    "rem\r\nrem *** Tank ***\r\nrem\r\n"
    "\n\nrem *** Tank ***\n"
    "LodSelectorTemplate.create DistCompareSelector2 Tank\n"
    "LodSelectorTemplate.hasDestroyedLod 1\n"
    "LodSelectorTemplate.addLodDistance 40\r\n"
    "LodSelectorTemplate.addLodDistance 200\r\n";

TEST_F(LodTest, SaveAllWritesTheExactBytesAndReplaysToTheSameFile) {
  run("LodSelectorTemplate.create DistCompareSelector2 Tank\nLodSelectorTemplate.hasDestroyedLod 1\n"
      "LodSelectorTemplate.addLodDistance 200\nLodSelectorTemplate.addLodDistance 40\n"
      "LodSelectorTemplate.create DistanceSelector Near\nLodSelectorTemplate.addLodDistance 100\n"
      "LodSelectorTemplate.addLodDistance 50\n");
  EXPECT_EQ(run("LodSelectorTemplate.saveAll\n"), "1");
  std::string saved = readFile("LodSelectorTemplates.con");
  EXPECT_EQ(saved, c_savedTemplates);

  run("LodSelectorTemplate.deleteAll\n");
  run(saved);
  EXPECT_EQ(run("LodSelectorTemplate.saveAll again.con\n"), "1");
  EXPECT_EQ(readFile("again.con"), saved);

  // A path rides after its create line, with that line's ending, and comes back.
  run("LodSelectorTemplate.active Near\nLodSelectorTemplate.path ../child\n"
      "LodSelectorTemplate.active Tank\nLodSelectorTemplate.path Turret\n");
  run("LodSelectorTemplate.saveAll paths.con\n");
  std::string withPaths = readFile("paths.con");
  EXPECT_NE(withPaths.find("create DistanceSelector Near\r\nLodSelectorTemplate.path ../child\r\n"), std::string::npos);
  EXPECT_NE(withPaths.find("create DistCompareSelector2 Tank\nLodSelectorTemplate.path Turret\n"), std::string::npos);
  run("LodSelectorTemplate.deleteAll\n");
  run(withPaths);
  EXPECT_EQ(run("LodSelectorTemplate.active Near\nLodSelectorTemplate.path\n"), "../child");

  // Outside the game's folders nothing is written; a short write answers 0.
  orka::tes2::test::LogCapture log;
  EXPECT_EQ(run("LodSelectorTemplate.saveAll ../outside.con\n"), "0");
  EXPECT_EQ(run("LodSelectorTemplate.saveAll /tmp/outside.con\n"), "0");
  auto* small = new io::MemoryStream();
  small->setMaxSize(20);
  auto* writer = static_cast<IScriptWriter*>(g_lodSelectorTemplateManager->queryInterface(IID_IScriptWriter));
  EXPECT_FALSE(writer->writeScript(static_cast<io::IMemoryStream*>(small)));
  small->release();
}

TEST_F(LodTest, TwoNamesSaveInCaseFreeOrder) {
  run("LodSelectorTemplate.create DistanceSelector b\nLodSelectorTemplate.create CompareSelector A\n");
  run("LodSelectorTemplate.saveAll\n");
  EXPECT_EQ(readFile("LodSelectorTemplates.con"),
            "rem\r\nrem *** A ***\r\nrem\r\nLodSelectorTemplate.create CompareSelector A\r\n"
            "rem\r\nrem *** b ***\r\nrem\r\nLodSelectorTemplate.create DistanceSelector b\r\n");
}

TEST_F(LodTest, LodObjectShowsTheLevelOfTheCameraDistance) {
  orka::tes2::test::LogCapture log;
  run("ObjectTemplate.create SimpleObject Tank_lod0\nObjectTemplate.create SimpleObject Tank_lod1\n"
      "ObjectTemplate.create SimpleObject Tank_lod2\n"
      "ObjectTemplate.create LodObject Tank\nObjectTemplate.addTemplate Tank_lod0\n"
      "ObjectTemplate.addTemplate Tank_lod1\nObjectTemplate.addTemplate Tank_lod2\n"
      "ObjectTemplate.lodSelector Near\n"
      "LodSelectorTemplate.create DistanceSelector Near\nLodSelectorTemplate.addLodDistance 100\n"
      "LodSelectorTemplate.addLodDistance 50\n");
  EXPECT_EQ(run("ObjectTemplate.active Tank\nObjectTemplate.lodSelector\n"), "Near");
  IObject* root = new PlayerObject();
  IObject* tank = g_objectTemplateManager->findTemplate("Tank")->createObject();
  ASSERT_NE(tank, nullptr);
  tank->start();
  root->addChild(tank);
  auto* lod = static_cast<ILodObject*>(tank->queryInterface(IID_ILodObject));
  ASSERT_NE(lod, nullptr);
  EXPECT_EQ(tank->getClassId(), CLSID_LodObject);
  const std::vector<IObject*>& levels = lod->getLodChildren();
  ASSERT_EQ(levels.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(levels[i]->getTemplate()->getName(), "Tank_lod" + std::to_string(i));
    EXPECT_EQ(levels[i]->getParent(), tank);
    giveGeometry(levels[i], 1.0f + i);
  }
  for (auto [distance, level] : {std::pair{30.0f, 0}, {70.0f, 1}, {150.0f, 2}, {20.0f, 0}}) {
    placeCamera(distance);
    EXPECT_EQ(tank->getFirstChild(), levels[level]) << distance;
    EXPECT_EQ(tank->getFirstChild()->getNextSibling(), nullptr);
    tank->setFlags(OFRadiusDirty, 0);
    EXPECT_FLOAT_EQ(tank->getRadius(), 1.0f + level) << distance;
    EXPECT_EQ(findGeometry(root)->getRadius(), 1.0f) << distance;
    lodForceFirstChild = true;
    EXPECT_EQ(tank->getFirstChild(), levels[0]);
    lodForceFirstChild = false;
  }

  // Input ids reach every level made from an entry; one added later keeps its own.
  IObject* extra = new PlayerObject();
  tank->addChild(extra);
  EXPECT_EQ(levels.size(), 4u);
  tank->setInputId(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(levels[i]->getInputId(), 3);
  EXPECT_EQ(extra->getInputId(), 0xFF);
  placeCamera(1000);
  EXPECT_EQ(tank->getFirstChild(), levels[2]);  // no level past the selector's last

  log.clear();
  IObject* stranger = new PlayerObject();
  tank->removeChild(stranger);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"tried to break a non child->parent relation"});
  stranger->destroy();

  // The writer ends with the selector line; destroying destroys every level.
  auto* writer = static_cast<IScriptWriter*>(g_objectTemplateManager->findTemplate("Tank")->queryInterface(IID_IScriptWriter));
  auto* stream = new io::MemoryStream();
  ASSERT_TRUE(writer->writeScript(static_cast<io::IMemoryStream*>(stream)));
  std::string script(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  EXPECT_EQ(script.substr(0, 37), "ObjectTemplate.create LodObject Tank\n");
  EXPECT_EQ(script.substr(script.size() - 32), "ObjectTemplate.lodSelector Near\n");
  std::vector<int32_t> ids;
  for (IObject* level : levels) ids.push_back(level->getId());
  tank->destroy();
  for (int32_t id : ids) EXPECT_EQ(g_objectManager->getAllObjects().count(id), 0u) << id;

  EXPECT_EQ(run("ObjectTemplate.active Tank_lod0\nObjectTemplate.lodSelector\n"), "Unknown object or method!");
}

TEST_F(LodTest, KindNameAsSelectorMakesAnEmptyTemplateAndEmptyListsGiveNoChild) {
  orka::tes2::test::LogCapture log;
  run("ObjectTemplate.create LodObject Tree\nObjectTemplate.lodSelector DistanceSelector\n");
  IObject* tree = g_objectTemplateManager->findTemplate("Tree")->createObject();
  auto* lod = static_cast<ILodObject*>(tree->queryInterface(IID_ILodObject));
  ASSERT_NE(lod->getLodSelector(), nullptr);
  EXPECT_EQ(run("LodSelectorTemplate.getActive\n"), "DistanceSelector");
  EXPECT_EQ(tree->getFirstChild(), nullptr);
  EXPECT_FALSE(lod->setLodSelector("NoSuchSelector"));
  EXPECT_NE(lod->getLodSelector(), nullptr);  // a failed look-up keeps the old one
  EXPECT_TRUE(lod->setLodSelector("DistanceSelector"));
  tree->destroy();
}

}  // namespace
}  // namespace orka::tes2::tool::test
