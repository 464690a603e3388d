// Soldier templates: defaults, the family's commands, the skeleton and its
// bindings, part records, default animation states and the writer.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/KsSoldierTemplate.h"
#include "tools/content/SkeletonFile.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/GameTemplateTestSupport.h"

using namespace orka::content;

namespace orka::ks::test {
namespace {

using tes2::Vec2;
using tes2::Vec3;
using tes2::geom::Skeleton;

class KsSoldierTemplateTest : public GameTemplateTest {
 protected:
  KsSoldierTemplate* make(const std::string& name) {
    run("ObjectTemplate.create KsSoldier " + name + "\n");
    return find<KsSoldierTemplate>(name);
  }
  // A skeleton whose head hangs below the spine below the root.
  void writeSkeleton(const std::string& path) {
    writeFile(path, orka::content::writeSkeletonFile(
                        1, {{"Bip01", 0xFFFF}, {"Bip01 Spine", 0}, {"Bip01 Head", 1}}));
  }
  // The written script without its create line, which names kind and template.
  static std::string body(tes2::world::IObjectTemplate* t) {
    const std::string text = script(t);
    return text.substr(text.find('\n') + 1);
  }
};

TEST_F(KsSoldierTemplateTest, FreshTemplateReadsTheConstructorDefaults) {
  KsSoldierTemplate* t = make("soldier");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getClassId(), 38035u);
  EXPECT_EQ(tes2::world::g_objectTemplateManager->getTemplateTypeName(38035), "KsSoldier");
  for (uint32_t family : {38035u, 38001u, 38014u, 37999u}) EXPECT_EQ(t->queryTemplateInterface(family), t);
  EXPECT_EQ(t->queryTemplateInterface(38044), nullptr);

  const std::pair<const char*, const char*> reads[] = {
      {"healFactor", "0.1"},        {"selfHealFactor", "0.1"},   {"repairFactor", "0.1"},
      {"repairDistance", "3"},      {"disarmMinesDistance", "2"}, {"healDistance", "5"},
      {"slowDownMod", "0.4"},       {"center1pHands", "0/0/0"},  {"soldierStandingIcon", ""},
      {"soldierCrouchIcon", ""},    {"soldierProneIcon", ""},    {"controlPointIcon", ""},
      {"minimapIcon", ""},          {"ticketIcon", ""},          {"teamFlagIcon", ""},
      {"radioLanguage", ""},
  };
  for (const auto& [command, expected] : reads)
    EXPECT_EQ(run(std::string("ObjectTemplate.") + command + "\n"), expected) << command;

  // The values only methods set.
  EXPECT_FLOAT_EQ(t->characterHeight, -0.9f);
  EXPECT_FLOAT_EQ(t->lodDistance, 500.0f);
  EXPECT_FLOAT_EQ(t->firstPersonFov, 0.45f);
  EXPECT_FLOAT_EQ(t->parachuteDrag, 1.0f);
  EXPECT_FLOAT_EQ(t->parachuteSpeed, 1.0f);
  for (const Vec3& position : t->poseCameraPos) EXPECT_EQ(position, Vec3(0, 0, 0));
  EXPECT_EQ(t->defaultAnimationStates[0], 0);
  EXPECT_EQ(t->defaultAnimationStates[1], 0);
  EXPECT_EQ(t->skeleton(), nullptr);
  EXPECT_TRUE(t->partRecords().empty());
  EXPECT_TRUE(t->boneBindings().empty());

  // Other kinds are not offered the family's commands.
  run("ObjectTemplate.create Item item\n");
  EXPECT_EQ(run("ObjectTemplate.healFactor\n"), "Unknown object or method!");
}

TEST_F(KsSoldierTemplateTest, CommandsStoreTheirValuesAndReadBack) {
  KsSoldierTemplate* t = make("soldier");
  const std::pair<const char*, const char*> writes[] = {
      {"healFactor", "0.25"},         {"selfHealFactor", "0.05"},     {"repairFactor", "0.5"},
      {"repairDistance", "4"},        {"disarmMinesDistance", "1.5"}, {"healDistance", "6"},
      {"slowDownMod", "0.7"},         {"center1pHands", "0.1/-0.2/0.3"},
      {"soldierStandingIcon", "stand.tga"}, {"soldierCrouchIcon", "crouch.tga"},
      {"soldierProneIcon", "prone.tga"},    {"controlPointIcon", "cp.tga"},
      {"minimapIcon", "map.tga"},     {"ticketIcon", "ticket.tga"},   {"teamFlagIcon", "flag.tga"},
      {"radioLanguage", "English"},   {"id", "42"},
  };
  for (const auto& [command, value] : writes) {
    EXPECT_EQ(run(std::string("ObjectTemplate.") + command + " " + value + "\n"), "") << command;
    EXPECT_EQ(run(std::string("ObjectTemplate.") + command + "\n"), value) << command;
  }
  EXPECT_EQ(t->getId(), 42);
  EXPECT_EQ(t->getRadioLanguage(), "English");

  run("ObjectTemplate.setLodDistance 250\nObjectTemplate.set1pFov 0.6\nObjectTemplate.setCharacterHeight -1.1\n"
      "ObjectTemplate.setParachuteDrag 3\nObjectTemplate.setParachuteSpeed 12\n"
      "ObjectTemplate.setTurnLeftRightAngle 30 40\nObjectTemplate.setPointUpDownAngle 60 50\n"
      "ObjectTemplate.setLiePointUpDownAngle 15 -10\n"
      "ObjectTemplate.setPoseCameraPos 1 0/1.2/0.1\nObjectTemplate.setPoseCameraPos 2 0/0.3/0.4\n");
  EXPECT_FLOAT_EQ(t->lodDistance, 250.0f);
  EXPECT_FLOAT_EQ(t->firstPersonFov, 0.6f);
  EXPECT_FLOAT_EQ(t->characterHeight, -1.1f);
  EXPECT_FLOAT_EQ(t->parachuteDrag, 3.0f);
  EXPECT_FLOAT_EQ(t->parachuteSpeed, 12.0f);
  EXPECT_EQ(t->turnLeftRightAngle, Vec2(30, 40));
  EXPECT_EQ(t->pointUpDownAngle, Vec2(60, 50));
  EXPECT_EQ(t->liePointUpDownAngle, Vec2(15, -10));
  EXPECT_EQ(t->poseCameraPos[0], Vec3(0, 0, 0));
  EXPECT_EQ(t->poseCameraPos[1], Vec3(0, 1.2f, 0.1f));
  EXPECT_EQ(t->poseCameraPos[2], Vec3(0, 0.3f, 0.4f));

  // The table has three stances; others are refused with a message.
  tes2::test::LogCapture log;
  run("ObjectTemplate.setPoseCameraPos 3 9/9/9\nObjectTemplate.setPoseCameraPos -1 9/9/9\n");
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"setPoseCameraPos: stance 3 is not 0, 1 or 2",
                                                    "setPoseCameraPos: stance -1 is not 0, 1 or 2"}));
  for (const Vec3& position : t->poseCameraPos) EXPECT_NE(position, Vec3(9, 9, 9));

  // Methods take exactly their arguments; properties one at most.
  EXPECT_EQ(run("ObjectTemplate.setTurnLeftRightAngle 1\n"), "Too few arguments, the min no of arguments is 2!");
  EXPECT_EQ(run("ObjectTemplate.healFactor 1 2\n"), "Properties only takes one argument!");
  EXPECT_EQ(t->turnLeftRightAngle, Vec2(30, 40));
}

TEST_F(KsSoldierTemplateTest, SkeletonBindsChildrenAndCollisionBonesByScriptName) {
  writeSkeleton("Skeletons/soldier.ske");
  KsSoldierTemplate* t = make("soldier");
  run("ObjectTemplate.addTemplate body\nObjectTemplate.bindToSkeletonPart Bip01_Head 1\n"
      "ObjectTemplate.setSkeletonCollisionBone Bip01_Head 0.2 0.25 7\n");
  EXPECT_TRUE(t->boneBindings().empty());  // no skeleton yet

  run("ObjectTemplate.createSkeleton Skeletons/soldier.ske\nObjectTemplate.addTemplate head\n"
      "ObjectTemplate.bindToSkeletonPart Bip01_Head 1\nObjectTemplate.bindToSkeletonPart bip01_SPINE 3\n"
      "ObjectTemplate.bindToSkeletonPart Bip01_Tail 1\n");
  Skeleton* skeleton = t->skeleton();
  ASSERT_NE(skeleton, nullptr);
  ASSERT_EQ(t->boneBindings().size(), 2u);
  const SoldierBoneBinding& head = t->boneBindings()[0];
  EXPECT_EQ(head.childIndex, 1);
  EXPECT_EQ(head.boneIndex, 2);
  EXPECT_EQ(head.copyLinks, 1);
  EXPECT_EQ(t->boneBindings()[1].boneIndex, 1);
  EXPECT_EQ(t->boneBindings()[1].copyLinks, 3);

  // The shift is a float; the root (no parent) and unknown names are passed over.
  tes2::test::LogCapture log;
  run("ObjectTemplate.setSkeletonCollisionBone Bip01_Head 0.2 0.25 7\n"
      "ObjectTemplate.setSkeletonCollisionBone Bip01 0.5 0 1\n"
      "ObjectTemplate.setSkeletonCollisionBone no_bone 0.5 0 1\n");
  EXPECT_TRUE(log.texts().empty());
  EXPECT_EQ(skeleton->getCollisionBones(), std::vector<int32_t>{2});
  EXPECT_FLOAT_EQ(skeleton->bone(2).collisionRadius, 0.2f);
  EXPECT_FLOAT_EQ(skeleton->bone(2).collisionOffset, 0.25f);
  EXPECT_EQ(skeleton->bone(2).collisionMaterial, 7);

  // A second skeleton that does not load leaves none and returns the first to the pool.
  run("ObjectTemplate.createSkeleton Skeletons/missing.ske\nObjectTemplate.bindToSkeletonPart Bip01_Head 1\n");
  EXPECT_EQ(t->skeleton(), nullptr);
  EXPECT_EQ(t->boneBindings().size(), 2u);
  {
    tes2::test::LogCapture poolLog;
    tes2::geom::releaseSkeletonPools();
    EXPECT_TRUE(poolLog.texts().empty());
  }
  tes2::geom::createSkeletonPools();
}

TEST_F(KsSoldierTemplateTest, PartRecordsGrowUpToTheLastAddedChild) {
  KsSoldierTemplate* t = make("soldier");
  run("ObjectTemplate.setLodValue 0.5\nObjectTemplate.setIsFirstPersonPart 1\n");
  EXPECT_TRUE(t->partRecords().empty());  // no child yet

  run("ObjectTemplate.addTemplate a\nObjectTemplate.addTemplate b\nObjectTemplate.addTemplate c\n"
      "ObjectTemplate.setLodValue -0.3\n");
  ASSERT_EQ(t->partRecords().size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(t->partRecords()[i].firstPerson, 0) << i;
    EXPECT_FLOAT_EQ(t->partRecords()[i].lodValue, 1.0f) << i;
  }
  EXPECT_EQ(t->partRecords()[2].firstPerson, 0);
  EXPECT_FLOAT_EQ(t->partRecords()[2].lodValue, -0.3f);

  run("ObjectTemplate.setIsFirstPersonPart 1\n");
  EXPECT_EQ(t->partRecords()[2].firstPerson, 1);
  EXPECT_FLOAT_EQ(t->partRecords()[2].lodValue, -0.3f);
  EXPECT_EQ(t->partRecords().size(), 3u);
}

TEST_F(KsSoldierTemplateTest, AnimationStateLooksTheNameUpBeforeTheLayer) {
  tes2::geom::destroyAnimationStateMachine();
  KsSoldierTemplate* t = make("soldier");
  tes2::test::LogCapture log;
  run("ObjectTemplate.setAnimationState 0 stand\n");  // no state machine: nothing at all
  EXPECT_TRUE(log.texts().empty());

  tes2::geom::initAnimationStateMachine();
  tes2::geom::getAnimationStateMachine()->createState("stand");
  tes2::geom::getAnimationStateMachine()->createState("crouch");
  run("ObjectTemplate.setAnimationState 1 crouch\nObjectTemplate.setAnimationState 2 stand\n"
      "ObjectTemplate.setAnimationState -1 stand\n");
  EXPECT_TRUE(log.texts().empty());
  EXPECT_EQ(t->defaultAnimationStates[0], 0);
  EXPECT_EQ(t->defaultAnimationStates[1], 1);

  run("ObjectTemplate.setAnimationState 0 fly\nObjectTemplate.setAnimationState 7 swim\n");
  EXPECT_EQ(log.texts(),
            (std::vector<std::string>{"default init state not found: fly", "default init state not found: swim"}));
  EXPECT_EQ(t->defaultAnimationStates[0], 0);
  tes2::geom::destroyAnimationStateMachine();
}

TEST_F(KsSoldierTemplateTest, WriterWritesTheBundleLinesOnly) {
  writeSkeleton("Skeletons/soldier.ske");
  const std::string children = "ObjectTemplate.addTemplate head\nObjectTemplate.setPosition 0/1.5/0\n"
                               "ObjectTemplate.addTemplate legs\n";
  run("ObjectTemplate.create Bundle plain\n" + children);
  const std::string bundleLines = body(find<tes2::world::IObjectTemplate>("plain"));

  KsSoldierTemplate* t = make("soldier");
  run(children +
      "ObjectTemplate.createSkeleton Skeletons/soldier.ske\nObjectTemplate.bindToSkeletonPart Bip01_Head 1\n"
      "ObjectTemplate.setLodValue 0.5\nObjectTemplate.setIsFirstPersonPart 1\nObjectTemplate.healFactor 0.3\n"
      "ObjectTemplate.setPoseCameraPos 0 0/1.7/0\nObjectTemplate.minimapIcon map.tga\n"
      "ObjectTemplate.setLodDistance 90\nObjectTemplate.slowDownMod 0.9\n");
  const std::string written = body(t);
  EXPECT_EQ(written, bundleLines);

  // Replayed, the script gives a soldier with the defaults again.
  KsSoldierTemplate* copy = make("copy");
  run(written);
  EXPECT_EQ(copy->getChildCount(), 2);
  EXPECT_EQ(copy->skeleton(), nullptr);
  EXPECT_FLOAT_EQ(copy->healFactor, 0.1f);
  EXPECT_EQ(copy->getMinimapIcon(), "");
  EXPECT_EQ(body(copy), written);
}

// The id command changes the id the template manager filed the template
// under; removing the template must still drop its own entry and no other.
TEST_F(KsSoldierTemplateTest, TemplateWithAChangedIdLeavesTheManagerWhole) {
  auto* manager = tes2::world::g_objectTemplateManager.get();
  KsSoldierTemplate* other = make("other");
  KsSoldierTemplate* t = make("soldier");
  const int32_t filed = t->getId();
  run("ObjectTemplate.id " + std::to_string(other->getId()) + "\n");
  EXPECT_EQ(t->getId(), other->getId());
  run("ObjectTemplate.delete soldier\n");
  EXPECT_EQ(manager->findTemplate("soldier"), nullptr);
  EXPECT_EQ(manager->getTemplateById(filed), nullptr);
  EXPECT_EQ(manager->getTemplateById(other->getId()), other);
}

}  // namespace
}  // namespace orka::ks::test
