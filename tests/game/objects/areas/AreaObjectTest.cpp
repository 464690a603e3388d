// Area objects: the sound at the outline's nearest point, the box the
// template keeps, the editor's corner at the camera, the outline display of
// the current area object and the template's script.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/TemplateSoundScripts.h"
#include "game/objects/AreaObject.h"
#include "game/templates/SmallBundleTemplates.h"
#include "game/templates/SoldierSettings.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/bundles/ObjectWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;
using tes2::Vec3;
using tes2::world::IObject;

struct SoundState {
  bool playing = false;
  int starts = 0, stops = 0;
  Vec3 at;
};
SoundState s_sound;

class AreaSound final : public tes2::world::ISoundObject {
 public:
  void addScript(const tes2::world::ScriptLines&) override {}
  void setOwner(IObject*) override {}
  void start() override {
    s_sound.playing = true;
    ++s_sound.starts;
  }
  void stop() override {
    s_sound.playing = false;
    ++s_sound.stops;
  }
  void setParameter(int, float) override {}
  void setAttachedToListener(bool) override {}
  void setTransform(const Mat4& transform) override { s_sound.at = transform.row(3); }
};

// The sound start-up as the area objects see it, with the display's frame.
class FakeSoundStartup final : public ICurrentAreaObject {
 public:
  void setCurrentAreaObject(AreaObjectImpl* area) override { current = area; }
  AreaObjectImpl* getCurrentAreaObject() override { return current; }
  // What the display draws this frame.
  std::vector<Vec3> drawFrame() {
    if (!current) return {};
    current->drawOutline();
    return current->outlinePoints();
  }
  AreaObjectImpl* current = nullptr;
};

const Vec3 c_origin{1000.0f, 7.0f, 2000.0f};
const char* const c_square =
    "ObjectTemplate.create AreaObject square\nObjectTemplate.triggerRadius 10\n"
    "ObjectTemplate.addLinePoint -50/-50\nObjectTemplate.addLinePoint 50/-50\n"
    "ObjectTemplate.addLinePoint 50/50\nObjectTemplate.addLinePoint -50/50\n";

class AreaObjectTest : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    g_soundStartup = &startup;
    s_sound = {};
    tes2::world::setSoundScriptReader([](const std::string&, tes2::world::ScriptLines& lines) {
      lines.push_back("wind");
      return true;
    });
    tes2::world::g_createSoundObject = [] { return std::unique_ptr<tes2::world::ISoundObject>(new AreaSound()); };
  }
  void TearDown() override {
    ObjectWorld::TearDown();
    tes2::world::g_createSoundObject = nullptr;
    tes2::world::setSoundScriptReader(nullptr);
    g_soundStartup = nullptr;
    g_renderLines = false;
  }

  // A started area object of the template at c_origin, with a sound when
  // asked; the fixture destroys it unless the test does.
  AreaObjectImpl* area(const char* templateName, bool withSound = true, bool destroyedByTest = false) {
    if (withSound) find<tes2::world::SimpleObjectTemplate>(templateName)->soundScripts.loadSoundScript("wind.ssc");
    IObject* made = destroyedByTest ? find(templateName)->createObject() : make(templateName);
    auto* object = static_cast<AreaObjectImpl*>(made);
    if (!object) return nullptr;
    object->setPosition(c_origin);
    object->start();
    return object;
  }
  static void cameraAt(float x, float y, float z) {
    tes2::world::g_objectManager->getCamera()->setPosition({c_origin.x + x, c_origin.y + y, c_origin.z + z});
  }
  static AreaObjectTemplate* areaTemplate(const char* name) { return find<AreaObjectTemplate>(name); }

  FakeSoundStartup startup;
};

TEST_F(AreaObjectTest, SoundPlaysFromTheNearestPointOfTheOutlineWithinTheRadius) {
  run(c_square);
  AreaObjectImpl* object = area("square");
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->getSoundObject(), nullptr);
  EXPECT_FALSE(s_sound.playing);  // start stops it
  EXPECT_EQ(s_sound.stops, 1);

  struct Case {
    const char* what;
    float x, y, z;
    bool plays;
    float atX, atZ;  // relative to the object
  };
  const Case cases[] = {
      {"5 m beyond the far edge", 0, 0, 55, true, 0, 50},
      {"5 m beyond the right edge, camera high up", 55, 40, 20, true, 50, 20},
      {"inside, 5 m from the near edge", -10, 0, -45, true, -10, -50},
      {"past the end of two edges", 58, 0, 54, true, 50, 50},
      {"past the end near the closing edge's corner", -54, 0, -57, true, -50, -50},
      {"15 m beyond the far edge", 0, 0, 65, false, 0, 0},
      {"at the middle, 50 m from every edge", 0, 0, 0, false, 0, 0},
      {"outside the box", 300, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s_sound.at = {};
    cameraAt(c.x, c.y, c.z);
    object->frameUpdate(0.016f);
    EXPECT_EQ(s_sound.playing, c.plays);
    if (!c.plays) continue;
    EXPECT_FLOAT_EQ(s_sound.at.x, c_origin.x + c.atX);
    EXPECT_FLOAT_EQ(s_sound.at.y, c_origin.y);
    EXPECT_FLOAT_EQ(s_sound.at.z, c_origin.z + c.atZ);
    EXPECT_EQ(object->getSoundTransform().row(3).x, s_sound.at.x);
  }
}

TEST_F(AreaObjectTest, FewerThanThreeCornersNeitherStartNorStopTheSound) {
  run("ObjectTemplate.create AreaObject line\nObjectTemplate.triggerRadius 10\n"
      "ObjectTemplate.addLinePoint 0/0\nObjectTemplate.addLinePoint 10/0\n");
  AreaObjectImpl* object = area("line");
  ASSERT_NE(object, nullptr);
  const SoundState before = s_sound;
  for (float z : {1.0f, 500.0f}) {
    cameraAt(5, 0, z);
    object->frameUpdate(0.016f);
  }
  EXPECT_EQ(s_sound.starts, before.starts);
  EXPECT_EQ(s_sound.stops, before.stops);
}

TEST_F(AreaObjectTest, TheBoxKeepsEachCornersMarginAndNeverShrinks) {
  run("ObjectTemplate.create AreaObject late\n"
      "ObjectTemplate.addLinePoint -50/-50\nObjectTemplate.addLinePoint 50/30\n"
      "ObjectTemplate.triggerRadius -10\n"
      "ObjectTemplate.create AreaObject early\nObjectTemplate.triggerRadius 10\n"
      "ObjectTemplate.addLinePoint -50/-50\nObjectTemplate.addLinePoint 50/30\n"
      "ObjectTemplate.triggerRadius 1\n");
  const tes2::BoundingBox& late = areaTemplate("late")->bounds();
  EXPECT_EQ(areaTemplate("late")->getTriggerRadius(), 10.0f);
  EXPECT_EQ(late.min.x, -50.0f);
  EXPECT_EQ(late.max.x, 50.0f);
  EXPECT_EQ(late.min.z, -50.0f);
  EXPECT_EQ(late.max.z, 30.0f);
  EXPECT_EQ(late.min.y, -20.0f);
  EXPECT_EQ(late.max.y, 20.0f);
  const tes2::BoundingBox& early = areaTemplate("early")->bounds();
  EXPECT_EQ(early.min.x, -70.0f);
  EXPECT_EQ(early.max.x, 70.0f);
  EXPECT_EQ(early.min.z, -70.0f);
  EXPECT_EQ(early.max.z, 50.0f);
  EXPECT_TRUE(areaTemplate("early")->boundsValid());

  // Late margins are what the object tests: 5 m beyond an edge lies outside the box.
  run(c_square);
  run("ObjectTemplate.create AreaObject tight\nObjectTemplate.addLinePoint -50/-50\n"
      "ObjectTemplate.addLinePoint 50/-50\nObjectTemplate.addLinePoint 50/50\n"
      "ObjectTemplate.addLinePoint -50/50\nObjectTemplate.triggerRadius 10\n");
  AreaObjectImpl* object = area("tight");
  ASSERT_NE(object, nullptr);
  cameraAt(0, 0, 50);  // on the box border: inside, and on the edge
  object->frameUpdate(0.016f);
  EXPECT_TRUE(s_sound.playing);
  cameraAt(0, 0, 55);
  object->frameUpdate(0.016f);
  EXPECT_FALSE(s_sound.playing);
}

TEST_F(AreaObjectTest, WriterPutsTheRadiusBeforeTheCornersAndReadsBackToTheSameBox) {
  run(c_square);
  const std::string text = script("square");
  const size_t radius = text.find("ObjectTemplate.triggerRadius 10\n");
  const size_t corner = text.find("ObjectTemplate.addLinePoint -50/-50\n");
  ASSERT_NE(radius, std::string::npos) << text;
  ASSERT_NE(corner, std::string::npos) << text;
  EXPECT_LT(radius, corner);
  EXPECT_LT(corner, text.find("ObjectTemplate.addLinePoint 50/-50\n"));
  EXPECT_LT(text.find("ObjectTemplate.addLinePoint 50/50\n"), text.find("ObjectTemplate.addLinePoint -50/50\n"));

  const tes2::BoundingBox written = areaTemplate("square")->bounds();
  endWorld();
  startWorld();
  run(text);
  ASSERT_NE(areaTemplate("square"), nullptr);
  const tes2::BoundingBox& read = areaTemplate("square")->bounds();
  EXPECT_EQ(read.min, written.min);
  EXPECT_EQ(read.max, written.max);
  EXPECT_EQ(areaTemplate("square")->linePoints().size(), 4u);

  // An empty outline still writes its radius.
  run("ObjectTemplate.create AreaObject empty\n");
  EXPECT_NE(script("empty").find("ObjectTemplate.triggerRadius 0\n"), std::string::npos);
}

TEST_F(AreaObjectTest, AddAbsolutePointAddsTheCameraCornerWithAnArrowWhenThereIsOne) {
  run("ObjectTemplate.create AreaObject drawn\nObjectTemplate.triggerRadius 5\n");
  AreaObjectImpl* object = area("drawn", false);
  ASSERT_NE(object, nullptr);
  tes2::world::g_objectManager->setActiveObject(object);

  cameraAt(-10, 3, 20);
  run("Object.addAbsolutePoint\n");  // no arrow template: the corner alone
  run("ObjectTemplate.create SimpleObject DirectionArrow\n");
  cameraAt(30, 9, -40);
  run("Object.addAbsolutePoint\n");

  const AreaObjectTemplate* t = areaTemplate("drawn");
  ASSERT_EQ(t->linePoints().size(), 2u);
  EXPECT_EQ(t->linePoints()[0], tes2::Vec2(-10, 20));
  EXPECT_EQ(t->linePoints()[1], tes2::Vec2(30, -40));
  EXPECT_EQ(t->bounds().min.x, -20.0f);
  EXPECT_EQ(t->bounds().max.z, 30.0f);
  EXPECT_EQ(t->bounds().min.z, -50.0f);

  std::vector<IObject*> arrows;
  for (const auto* map : {&tes2::world::g_objectManager->getCollisionObjectMap(),
                          &tes2::world::g_objectManager->getNonCollisionObjectMap()}) {
    for (const auto& [id, candidate] : *map)
      if (candidate->getTemplate() && candidate->getTemplate()->getName() == "DirectionArrow")
        arrows.push_back(candidate);
  }
  ASSERT_EQ(arrows.size(), 1u);
  const Vec3 at = arrows[0]->getPosition();
  EXPECT_FLOAT_EQ(at.x, c_origin.x + 30);
  EXPECT_FLOAT_EQ(at.y, c_origin.y);
  EXPECT_FLOAT_EQ(at.z, c_origin.z - 40);
}

TEST_F(AreaObjectTest, DestroyingAnOlderAreaObjectLeavesTheCurrentOneDrawn) {
  run(c_square);
  AreaObjectImpl* first = area("square", false, true);
  AreaObjectImpl* second = area("square", false, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(startup.current, second);
  second->setPosition({0, 2, 0});
  g_renderLines = true;

  first->destroy();
  EXPECT_EQ(startup.current, second);
  const std::vector<Vec3> drawn = startup.drawFrame();
  ASSERT_EQ(drawn.size(), 4u);  // the open strip: no closing point
  EXPECT_EQ(drawn[0], Vec3(-50, 2, -50));
  EXPECT_EQ(drawn[3], Vec3(-50, 2, 50));

  second->destroy();
  EXPECT_EQ(startup.current, nullptr);
  EXPECT_TRUE(startup.drawFrame().empty());
}

TEST_F(AreaObjectTest, WithoutItsPoolTheTemplateMakesNoObject) {
  run(c_square);
  areaObjectPool().release();
  tes2::test::LogCapture log;
  EXPECT_EQ(find("square")->createObject(), nullptr);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"mem err"});
  EXPECT_EQ(startup.current, nullptr);
  areaObjectPool().create();
}

}  // namespace
}  // namespace orka::ks::test
