// Animated bundle objects: the skeleton copy, parts bound to bones, the
// animation state, bones taken from parts, the skeleton-as-main placement
// and the texture scroll.
#include <string>

#include <gtest/gtest.h>

#include "engine/geom/AnimationState.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/Skeleton.h"
#include "engine/world/BlockPool.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTemplate.h"
#include "game/objects/AnimatedBundle.h"
#include "game/templates/AnimatedBundleTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/bundles/ObjectWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;
using tes2::Vec3;
using tes2::world::IObject;

Mat4 translation(const Vec3& t) {
  Mat4 m;
  m.setRow(3, t, 1.0f);
  return m;
}

void expectMatrix(const Mat4& actual, const Mat4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "entry " << i;
}

class AnimatedBundleObjectTest : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    files->add("Skeletons/soldier.ske", skeletonFile({{"Bip01 Spine", {0, 1, 0}},
                                                      {"Bip01 Head", {0, 1.6f, 0}},
                                                      {"Bip01 R Hand", {0.4f, 1.2f, 0.3f}}}));
    run("ObjectTemplate.create SimpleObject partA\nObjectTemplate.create SimpleObject partB\n");
  }
  static AnimatedBundleImpl* bundle(IObject* object) { return static_cast<AnimatedBundleImpl*>(object); }
};

TEST_F(AnimatedBundleObjectTest, PartsBindToTheBonesNamedAfterThem) {
  run("ObjectTemplate.create AnimatedBundle rig\nObjectTemplate.createSkeleton Skeletons/soldier.ske\n"
      "ObjectTemplate.addTemplate partA\nObjectTemplate.bindToSkeletonPart Bip01_R_Hand\n"
      "ObjectTemplate.addTemplate partB\n");
  IObject* object = make("rig");
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->queryInterface(IID_IAnimatedBundle), nullptr);
  EXPECT_EQ(object->queryInterface(tes2::world::IID_IObject), object);
  EXPECT_NE(object->queryInterface(923378943), nullptr);
  EXPECT_EQ(object->queryInterface(50332), nullptr);
  EXPECT_TRUE(object->getFlags() & tes2::world::OFWantsPreDraw);

  AnimatedBundleImpl* b = bundle(object);
  auto* t = find<AnimatedBundleTemplate>("rig");
  ASSERT_NE(b->getSkeleton(), nullptr);
  EXPECT_NE(b->getSkeleton(), t->skeleton());  // its own copy
  EXPECT_EQ(b->getSkeleton()->getBoneCount(), 3);
  ASSERT_EQ(b->getBoneBindings().size(), 1u);
  EXPECT_EQ(b->getBoneBindings()[0].part, object->getFirstChild());  // A, not B
  EXPECT_EQ(b->getBoneBindings()[0].bone, 2);
  EXPECT_EQ(b->getAnimationPlayer(), nullptr);
}

TEST_F(AnimatedBundleObjectTest, ABindingWithoutItsPartIsReported) {
  run("ObjectTemplate.create AnimatedBundle rig\nObjectTemplate.createSkeleton Skeletons/soldier.ske\n"
      "ObjectTemplate.addTemplate noSuchTemplate\nObjectTemplate.bindToSkeletonPart Bip01_Head\n"
      "ObjectTemplate.addTemplate partA\nObjectTemplate.bindToSkeletonPart Bip01_Spine\n");
  tes2::test::LogCapture log;
  IObject* object = make("rig");
  ASSERT_NE(object, nullptr);
  // Bindings go by sibling position: with the first part missing, A stands at
  // position 0 and takes the first binding; the second finds no part.
  ASSERT_EQ(bundle(object)->getBoneBindings().size(), 1u);
  EXPECT_EQ(bundle(object)->getBoneBindings()[0].part, object->getFirstChild());
  EXPECT_EQ(bundle(object)->getBoneBindings()[0].bone, 1);
  bool reported = false;
  for (const std::string& text : log.texts())
    reported |= text.find("animatedBundle() bindToSkeleton, all parts not found. sz=1 != 2") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(AnimatedBundleObjectTest, BoundPartsFollowTheirBoneTurnedIntoObjectSpace) {
  run("ObjectTemplate.create AnimatedBundle rig\nObjectTemplate.createSkeleton Skeletons/soldier.ske\n"
      "ObjectTemplate.addTemplate partA\nObjectTemplate.bindToSkeletonPart Bip01_Head\n"
      "ObjectTemplate.addTemplate partB\nObjectTemplate.bindToSkeletonPart Bip01_Spine\n");
  IObject* object = make("rig");
  ASSERT_NE(object, nullptr);
  IObject* a = object->getFirstChild();
  IObject* b = a->getNextSibling();
  Mat4 turned;
  turned.rotateByAngles(Vec3(30, 0, 0));
  turned.setRow(3, Vec3(1, 2, 3), 1.0f);
  bundle(object)->setBoneLocalTransform(1, turned);
  bundle(object)->setBoneLocalTransform(7, turned);  // no such bone: nothing
  b->setFlags(0, tes2::world::OFVisible);             // hidden parts stay where they are
  const Mat4 bBefore = b->getRelativeTransform();
  object->preDraw(0.1f, 0.0f);

  // D x (L x D) with D = diag(-1, 1, -1, 1): x and z of the axes and the position turn round.
  Mat4 d;
  d.at(0, 0) = -1.0f;
  d.at(2, 2) = -1.0f;
  Mat4 ld, expected;
  ld.multiply(turned, d);
  expected.multiply(d, ld);
  expectMatrix(a->getRelativeTransform(), expected);
  EXPECT_NEAR(a->getRelativeTransform().at(3, 0), -1.0f, 1e-5f);
  EXPECT_NEAR(a->getRelativeTransform().at(3, 2), -3.0f, 1e-5f);
  expectMatrix(b->getRelativeTransform(), bBefore);
}

TEST_F(AnimatedBundleObjectTest, BonesDeclaredOnPartsTakeThePartsPositions) {
  files->add("Skeletons/two.ske", skeletonFile({{"bone0", {}}, {"bone1", {}}}));
  Mat4 placed;
  placed.rotateByAngles(Vec3(45, 0, 0));
  placed.setRow(3, Vec3(2, 0.5f, -1), 1.0f);
  run("ObjectTemplate.create AnimatedBundle tracks\nObjectTemplate.createSkeleton Skeletons/two.ske\n"
      "ObjectTemplate.addTemplate partA\nObjectTemplate.useAsBone 0/0/0\n"
      "ObjectTemplate.addTemplate partB\nObjectTemplate.addTemplate partA\nObjectTemplate.useAsBone 0/0/0\n");
  IObject* object = make("tracks");
  ASSERT_NE(object, nullptr);
  IObject* third = object->getFirstChild()->getNextSibling()->getNextSibling();
  third->setRelativeTransform(placed);
  tes2::test::LogCapture log;
  object->preDraw(0.0f, 0.0f);
  const tes2::geom::Skeleton& skeleton = *bundle(object)->getSkeleton();
  expectMatrix(skeleton.bone(0).localMatrix, Mat4::identity());
  // Translation kept, rotation dropped.
  expectMatrix(skeleton.bone(1).localMatrix, translation(Vec3(2, 0.5f, -1)));
  EXPECT_TRUE(log.texts().empty());

  // A part that is gone leaves its bone unset, and says so.
  third->destroy();
  object->preDraw(0.0f, 0.0f);
  ASSERT_FALSE(log.texts().empty());
  EXPECT_NE(log.texts().back().find("updateAnimations:1!=2"), std::string::npos);
}

TEST_F(AnimatedBundleObjectTest, SkeletonPartAsMainPlacesTheBundleFromTheFirstTwoBones) {
  run("ObjectTemplate.create AnimatedBundle gun\nObjectTemplate.createSkeleton Skeletons/soldier.ske\n"
      "ObjectTemplate.useSkeletonPartAsMain x\n");
  run("ObjectTemplate.create Bundle holder\nObjectTemplate.addTemplate gun\n");
  IObject* holder = make("holder");
  ASSERT_NE(holder, nullptr);
  auto* gun = bundle(holder->getFirstChild());
  const Mat4 l0 = translation(Vec3(1, 2, 3));
  Mat4 l1;
  l1.rotateByAngles(Vec3(90, 0, 0));
  l1.setRow(3, Vec3(0, 0.5f, 0), 1.0f);
  gun->setBoneLocalTransform(0, l0);
  gun->setBoneLocalTransform(1, l1);
  gun->preDraw(0.0f, 0.0f);
  Mat4 d;
  d.at(0, 0) = -1.0f;
  d.at(2, 2) = -1.0f;
  Mat4 l10, expected;
  l10.multiply(l1, l0);
  expected.multiply(d, l10);
  expectMatrix(gun->getRelativeTransform(), expected);
}

TEST_F(AnimatedBundleObjectTest, AnimationStatesByNameNumberAndThroughTheMainPart) {
  auto* machine = tes2::geom::getAnimationStateMachine();
  machine->createState("idle");
  machine->createState("FaceLook");
  run("ObjectTemplate.create AnimatedBundle face\nObjectTemplate.setAnimationState FaceLook\n");
  IObject* face = make("face");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(bundle(face)->getAnimationPlayer(), nullptr);
  EXPECT_EQ(bundle(face)->getAnimationPlayer()->currentState, 1);

  auto* part = tes2::queryAs<IAnimatedBundle>(face, IID_IAnimatedBundle);
  part->setAnimationStateByName("noSuchState");
  EXPECT_EQ(bundle(face)->getAnimationPlayer()->currentState, 1);
  part->setAnimationStateByName("idle");
  EXPECT_EQ(bundle(face)->getAnimationPlayer()->currentState, 0);

  // An unknown starting state leaves the bundle without a player.
  run("ObjectTemplate.create AnimatedBundle quiet\nObjectTemplate.setAnimationState unknown\n");
  IObject* quiet = make("quiet");
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(bundle(quiet)->getAnimationPlayer(), nullptr);
  EXPECT_FALSE(quiet->getFlags() & tes2::world::OFWantsPreDraw);

  // With the skeleton part as main, the state goes to the first child's first child.
  run("ObjectTemplate.create Bundle mount\nObjectTemplate.addTemplate face\n"
      "ObjectTemplate.create AnimatedBundle turret\nObjectTemplate.useSkeletonPartAsMain x\n"
      "ObjectTemplate.addTemplate mount\n");
  IObject* turret = make("turret");
  ASSERT_NE(turret, nullptr);
  auto* inner = bundle(turret->getFirstChild()->getFirstChild());
  bundle(turret)->setAnimationState(0);
  EXPECT_EQ(bundle(turret)->getAnimationPlayer(), nullptr);
  EXPECT_EQ(inner->getAnimationPlayer()->currentState, 0);
  // The turret draws its main part along, so the object manager need not.
  EXPECT_TRUE(inner->getFlags() & tes2::world::OFWantsPreDraw);
  turret->preDraw(0.0f, 0.0f);
  EXPECT_FALSE(inner->getFlags() & tes2::world::OFWantsPreDraw);
}

TEST_F(AnimatedBundleObjectTest, MeshBonesAndTextureOnAParentThatIsNoEngine) {
  run("ObjectTemplate.create AnimatedBundle track\nObjectTemplate.setAnimatedTextureSpeed 0/0.5\n"
      "ObjectTemplate.create Bundle hull\nObjectTemplate.addTemplate track\n");
  IObject* hull = make("hull");
  ASSERT_NE(hull, nullptr);
  auto* track = bundle(hull->getFirstChild());
  for (int frame = 0; frame < 3; ++frame) track->preDraw(0.1f, 0.0f);
  expectMatrix(track->getTextureTransform(), Mat4::identity());

  // Without a skeleton the bone operations do nothing.
  track->setBoneOverride(0, translation(Vec3(1, 1, 1)));
  track->setBoneLocalTransform(0, translation(Vec3(1, 1, 1)));
  track->setMesh("");
  EXPECT_TRUE(track->getFlags() & tes2::world::OFDisabled);
  track->setMesh("noSuchMesh");
  EXPECT_FALSE(track->getFlags() & tes2::world::OFDisabled);
}

TEST_F(AnimatedBundleObjectTest, TextureScrollsWithTheEngineOncePerDrawnFrame) {
  auto* engineTemplate = new tes2::world::EngineTemplate();
  IObject* engine = engineTemplate->createObject();
  engineTemplate->release();  // the object keeps its template
  ASSERT_NE(engine, nullptr);
  auto* node = dynamic_cast<tes2::world::EnginePhysicsNode*>(
      static_cast<tes2::world::IPhysicsNode*>(engine->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode)));
  ASSERT_NE(node, nullptr);
  node->engineSpeed = 0.5f;
  run("ObjectTemplate.create AnimatedBundle track\nObjectTemplate.setAnimatedTextureSpeed 0.2/-1\n");
  IObject* track = make("track");
  ASSERT_NE(track, nullptr);
  engine->addChild(track);
  track->setRelativePosition(Vec3(-1, 0, 0));
  const float factor = node->getTrackInput(-1.0f) * node->getDriveRatio();
  ASSERT_NE(factor, 0.0f);
  // However long the frames, each adds the same step.
  track->preDraw(0.01f, 0.0f);
  track->preDraw(1.0f, 0.0f);
  const Mat4& m = bundle(track)->getTextureTransform();
  EXPECT_NEAR(m.at(3, 0), 2 * factor * 0.2f, 1e-5f);
  EXPECT_NEAR(m.at(3, 1), 2 * factor * -1.0f, 1e-5f);
  engine->removeChild(track);
  engine->destroy();
}

TEST_F(AnimatedBundleObjectTest, OverridesStayInTheBoneAndNoPoolMeansNoObject) {
  run("ObjectTemplate.create AnimatedBundle rig\nObjectTemplate.createSkeleton Skeletons/soldier.ske\n");
  IObject* object = make("rig");
  ASSERT_NE(object, nullptr);
  const Mat4 m = translation(Vec3(0, 3, 0));
  bundle(object)->setBoneOverride(2, m);
  const tes2::geom::Bone& hand = bundle(object)->getSkeleton()->bone(2);
  ASSERT_NE(hand.override, nullptr);
  EXPECT_EQ(*hand.override, m);
  releaseObjects();

  animatedBundlePool().release();
  tes2::test::LogCapture log;
  EXPECT_EQ(make("rig"), nullptr);
  ASSERT_EQ(log.texts().size(), 1u);
  EXPECT_NE(log.texts()[0].find("mem err"), std::string::npos);
  animatedBundlePool().create();
}

}  // namespace
}  // namespace orka::ks::test
