// The sample mod's generated models read by the engine: the same bytes on
// every run, the soldier's skeleton with the bones the soldier code binds, its
// skin assembling the figure at rest, every clip the animation states name
// made, the upper body's clips leaving the legs to the lower body's, the
// first-person clips holding the rifle in view, and the whole under a few
// megabytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/geom/BoneAnimation.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/PortalMesh.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/geom/Skin.h"
#include "engine/core/Mat4.h"
#include "engine/io/MemoryStream.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace fs = std::filesystem;
using namespace tes2::geom;

tes2::io::MemoryStream* streamOf(const std::string& data) {
  auto* s = new tes2::io::MemoryStream();
  s->write(data.data(), uint32_t(data.size()));
  s->seek(0, 0);
  return s;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SampleContent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    const std::string command = std::string("'") + KESTAL_MAKE_CONTENT + "' '" + dir.at("made") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    createSkeletonPools();
  }
  void TearDown() override { releaseSkeletonPools(); }
  fs::path made(const std::string& name) const { return fs::path(dir.at("made")) / name; }
  std::unique_ptr<Skeleton> skeleton() {
    tes2::io::MemoryStream* stream = streamOf(bytesOf(made("Objects/Soldiers/Soldier.ske")));
    bool ok = false;
    auto read = std::make_unique<Skeleton>("Soldier.ske", ok, stream);
    stream->release();
    return ok ? std::move(read) : nullptr;
  }

  // A made clip, read as the game reads it; null when it is missing or refused.
  std::unique_ptr<BoneAnimation> readClip(const std::string& name) {
    const std::string data = bytesOf(made(name));
    if (data.empty()) return nullptr;
    bool ok = false;
    tes2::io::MemoryStream* primed = streamOf("");
    auto animation = std::make_unique<BoneAnimation>(name, ok, primed);
    primed->release();
    if (!animation->parse(reinterpret_cast<const uint8_t*>(data.data()), data.size())) return nullptr;
    return animation;
  }

  // The sample mod's animation states: the clips some lower-body (or
  // whole-body) state plays, the clips only upper-body ("Ub_") states play,
  // and the states made.
  struct ClipUse {
    std::set<std::string> lower, upper, states;
    std::map<std::string, std::string> clipOf;  // each state's (first) clip
    std::map<std::string, std::string> firstPersonClipOf;  // a state's second clip, its own eyes' view
  };
  static ClipUse clipUse() {
    std::ifstream file(ORKA_SOURCE_DIR + "/mods/Kestal/Animations/AnimationStates.con");
    ClipUse use;
    std::set<std::string> byUpper;
    std::string state;
    for (std::string line; std::getline(file, line);) {
      std::istringstream words(line);
      std::string command, argument;
      words >> command >> argument;
      if (command == "AnimationStateMachine.createState") use.states.insert(state = argument);
      if (command != "AnimationStateMachine.addAnimation") continue;
      if (!use.clipOf.emplace(state, argument).second) use.firstPersonClipOf.emplace(state, argument);
      (state.rfind("Ub_", 0) == 0 ? byUpper : use.lower).insert(argument);
    }
    for (const std::string& clip : byUpper)
      if (!use.lower.count(clip)) use.upper.insert(clip);
    return use;
  }

  orka::test::TempDir dir{"sample-content"};
};

TEST_F(SampleContent, EveryRunWritesTheSameFewHundredKilobytes) {
  const std::string again = std::string("'") + KESTAL_MAKE_CONTENT + "' '" + dir.at("again") + "'";
  ASSERT_EQ(std::system(again.c_str()), 0);
  uintmax_t total = 0;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.at("made"))) {
    if (!entry.is_regular_file()) continue;
    ++files;
    total += entry.file_size();
    const fs::path twin = fs::path(dir.at("again")) / fs::relative(entry.path(), dir.at("made"));
    EXPECT_EQ(bytesOf(entry.path()), bytesOf(twin)) << entry.path();
  }
  EXPECT_GE(files, 30);
  EXPECT_LT(total, 2u << 20);
}

TEST_F(SampleContent, TheSoldiersSkeletonSkinAndClipsFitTogether) {
  std::unique_ptr<Skeleton> bones = skeleton();
  ASSERT_NE(bones, nullptr);
  std::set<std::string> names;
  for (int i = 0; i < bones->getBoneCount(); ++i) names.insert(BoneNames::instance().getName(int16_t(bones->bone(i).id)));
  // The bones the soldier template resolves, and a body of hips, spine, head, arms and legs.
  for (const char* name : {"bip01 spine", "bip01 head", "bip01 r hand", "bip01 pelvis", "bip01 l hand", "bip01 l foot",
                           "bip01 r foot"})
    EXPECT_EQ(names.count(name), 1u) << name;

  // At rest every skinned vertex lands on the point the skin stores: the figure is whole.
  bones->updateBoneMatrices(nullptr, -1);
  bool ok = false;
  tes2::io::MemoryStream* stream = streamOf(bytesOf(made("StandardMesh/Soldier/Soldier.skn")));
  Skin skin("Soldier.skn", ok, stream);
  stream->release();
  ASSERT_TRUE(ok);
  std::vector<int32_t> numbers;
  for (size_t i = 0; i < skin.getVertices().size(); ++i) numbers.push_back(int32_t(i));
  std::vector<tes2::Vec3> points;
  ASSERT_TRUE(skin.skinVertices(*bones, points, numbers, false));
  ASSERT_GT(points.size(), 300u);
  for (size_t i = 0; i < points.size(); ++i) {
    ASSERT_EQ(skin.getVertices()[i].weights.size(), 1u) << i;
    const tes2::Vec3 stored = skin.getVertices()[i].point;
    EXPECT_NEAR(points[i].x, stored.x, 1e-4f) << i;
    EXPECT_NEAR(points[i].y, stored.y, 1e-4f) << i;
    EXPECT_NEAR(points[i].z, stored.z, 1e-4f) << i;
  }

  // Every clip the animation states name is made; a clip of the lower body
  // moves every bone, one only the upper body plays fewer.
  const ClipUse use = clipUse();
  EXPECT_GE(use.lower.size() + use.upper.size(), 9u);
  for (const auto* clips : {&use.lower, &use.upper})
    for (const std::string& clip : *clips) {
      SCOPED_TRACE(clip);
      std::unique_ptr<BoneAnimation> animation = readClip(clip);
      ASSERT_NE(animation, nullptr);
      if (clips == &use.lower)
        EXPECT_EQ(animation->getBoneCount(), bones->getBoneCount());
      else
        EXPECT_LT(animation->getBoneCount(), bones->getBoneCount());
      EXPECT_GT(animation->getFrameCount(), 1);
    }
  // The states the soldier's code and template ask for by name.
  for (const char* state : {"Lb_Stand", "Lb_Walk", "Lb_Run", "Lb_Crouch", "Lb_Lie", "Ub_StandAim", "Ub_Fire",
                            "Ub_StandReload", "Ub_Crouch", "Ub_Lie", "Lb_DieChestStand", "Ub_DieChestStand", "Lb_DieLie",
                            "Lb_SitInVehicle", "Ub_SitInVehicle", "Lb_StandInVehicle", "Lb_HitChestStand"})
    EXPECT_EQ(use.states.count(state), 1u) << state;
}

// The soldier samples his lower body's clip and then his upper body's into
// one skeleton each frame: the upper body's clips (aiming, firing,
// reloading) leave the hips and legs where the lower body's clip put them,
// so a walking or running soldier's feet move apart while he aims. (Clips
// that set every bone once froze the legs of every soldier in the rest pose.)
TEST_F(SampleContent, TheUpperBodysClipsLeaveTheLegsToTheLowerBodysStride) {
  std::unique_ptr<Skeleton> bones = skeleton();
  ASSERT_NE(bones, nullptr);
  const uint16_t spine = bones->findBone(uint16_t(BoneNames::instance().find("bip01 spine")));
  const uint16_t foot = bones->findBone(uint16_t(BoneNames::instance().find("bip01 l foot")));
  ASSERT_NE(spine, Skeleton::c_noBone);
  ASSERT_NE(foot, Skeleton::c_noBone);
  const auto inUpperBody = [&](int32_t bone) {
    for (const Bone* b = &bones->bone(bone); b; b = b->parent)
      if (b == &bones->bone(spine)) return true;
    return false;
  };
  const ClipUse use = clipUse();
  ASSERT_FALSE(use.upper.empty());
  for (const std::string& lowerName : use.lower) {
    std::unique_ptr<BoneAnimation> lower = readClip(lowerName);
    ASSERT_NE(lower, nullptr) << lowerName;
    lower->setLooping(true);
    for (const std::string& upperName : use.upper) {
      SCOPED_TRACE(lowerName + " under " + upperName);
      std::unique_ptr<BoneAnimation> upper = readClip(upperName);
      ASSERT_NE(upper, nullptr);
      upper->setLooping(true);
      for (float position : {0.25f, 0.75f}) {
        std::unique_ptr<Skeleton> legsOnly = skeleton(), both = skeleton();
        lower->sample(*legsOnly, position, 1.0f, -1);
        lower->sample(*both, position, 1.0f, -1);
        upper->sample(*both, position, 1.0f, -1);
        for (int32_t bone = 0; bone < bones->getBoneCount(); ++bone) {
          if (inUpperBody(bone)) continue;
          for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
              ASSERT_NEAR(both->bone(bone).localMatrix.at(r, c), legsOnly->bone(bone).localMatrix.at(r, c), 1e-4f)
                  << "bone " << bone << " at " << position;
        }
      }
    }
  }
  // The stride itself: the left foot half a walk or run cycle later is well
  // away from where it was, with the rifle aimed.
  std::unique_ptr<BoneAnimation> aim = readClip("Animations/Soldier/Aim.baf");
  ASSERT_NE(aim, nullptr);
  aim->setLooping(true);
  for (const char* name : {"Animations/Soldier/Walk.baf", "Animations/Soldier/Run.baf"}) {
    std::unique_ptr<BoneAnimation> stride = readClip(name);
    ASSERT_NE(stride, nullptr) << name;
    stride->setLooping(true);
    tes2::Vec3 at[2];
    for (int half = 0; half < 2; ++half) {
      std::unique_ptr<Skeleton> posed = skeleton();
      stride->sample(*posed, 0.25f + 0.5f * float(half), 1.0f, -1);
      aim->sample(*posed, 0.25f + 0.5f * float(half), 1.0f, -1);
      posed->updateBoneMatrices(nullptr, -1);
      at[half] = posed->bone(foot).worldMatrix.row(3);
    }
    EXPECT_GT(std::sqrt((at[1] - at[0]).lengthSquared()), 0.2f) << name;
  }
}

// A lying soldier lies on the ground on his front, whatever his upper body
// does: under the lying state's clip, each lying upper-body state (aiming,
// firing, reloading, raising the rifle) keeps every bone within half a metre
// of the ground (the soles a metre below the hips standing), and holds the
// rifle hand ahead of his head. (The standing aim's clip once held a lying
// soldier's arms up at the sky.)
TEST_F(SampleContent, ALyingSoldierKeepsToTheGroundAndAimsAhead) {
  const ClipUse use = clipUse();
  ASSERT_EQ(use.clipOf.count("Lb_Lie"), 1u);
  std::unique_ptr<BoneAnimation> lying = readClip(use.clipOf.at("Lb_Lie"));
  ASSERT_NE(lying, nullptr);
  lying->setLooping(true);
  std::unique_ptr<Skeleton> bones = skeleton();
  ASSERT_NE(bones, nullptr);
  const auto boneNamed = [&](const char* name) { return bones->findBone(uint16_t(BoneNames::instance().find(name))); };
  const uint16_t head = boneNamed("bip01 head"), hand = boneNamed("bip01 r hand"), hips = boneNamed("bip01 pelvis");
  ASSERT_NE(head, Skeleton::c_noBone);
  ASSERT_NE(hand, Skeleton::c_noBone);
  int states = 0;
  for (const auto& [state, clip] : use.clipOf) {
    if (state.rfind("Ub_Lie", 0) != 0) continue;
    ++states;
    std::unique_ptr<BoneAnimation> upper = readClip(clip);
    ASSERT_NE(upper, nullptr) << clip;
    upper->setLooping(true);
    for (float position : {0.0f, 0.5f, 0.9f}) {
      SCOPED_TRACE(state + " at " + std::to_string(position));
      std::unique_ptr<Skeleton> posed = skeleton();
      lying->sample(*posed, position, 1.0f, -1);
      upper->sample(*posed, position, 1.0f, -1);
      posed->updateBoneMatrices(nullptr, -1);
      for (int32_t bone = 0; bone < posed->getBoneCount(); ++bone)
        EXPECT_LT(posed->bone(bone).worldMatrix.at(3, 2), -0.5f) << "bone " << bone;
      const float hipsAt = posed->bone(hips).worldMatrix.at(3, 1);
      const float headOut = posed->bone(head).worldMatrix.at(3, 1) - hipsAt;
      const float handOut = posed->bone(hand).worldMatrix.at(3, 1) - hipsAt;
      EXPECT_GT(std::fabs(headOut), 0.5f);
      EXPECT_GT(handOut * headOut, headOut * headOut) << "hand " << handOut << ", head " << headOut;
    }
  }
  EXPECT_GE(states, 3);
}

// The sample soldiers' first-person values: the hands offset and the field of
// view, the same for both teams.
struct FirstPersonHold {
  tes2::Vec3 offset;
  float fov = 0.0f;
  int soldiers = 0;
};
FirstPersonHold firstPersonHold() {
  std::ifstream file(ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/objects/Players.con");
  FirstPersonHold hold;
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "ObjectTemplate.center1pHands") {
      tes2::Vec3 v;
      if (std::sscanf(argument.c_str(), "%f/%f/%f", &v.x, &v.y, &v.z) != 3) continue;
      EXPECT_TRUE(hold.soldiers == 0 || (v - hold.offset).lengthSquared() == 0.0f) << line;
      hold.offset = v;
      ++hold.soldiers;
    }
    if (command == "ObjectTemplate.set1pFov") hold.fov = std::stof(argument);
  }
  return hold;
}

// In his own eyes' view the skeleton hangs from the eyes, offset by the
// soldier's first-person hands offset, and only the upper body's first-person
// clip poses it: in every stance's aim, shot, raise and hit the rifle in the
// right hand points straight ahead with its muzzle in the lower right of the
// view (drawn with the soldier's first-person field of view); a reload drops
// it out of sight and brings it back. (Without first-person clips or the
// offset, the third-person aim held it above the eyes.)
TEST_F(SampleContent, InHisOwnEyesViewEveryStanceHoldsTheRifleInTheLowerRight) {
  const ClipUse use = clipUse();
  const FirstPersonHold hold = firstPersonHold();
  ASSERT_EQ(hold.soldiers, 2);
  ASSERT_GT(hold.fov, 0.5f);
  std::unique_ptr<Skeleton> bones = skeleton();
  ASSERT_NE(bones, nullptr);
  const uint16_t hand = bones->findBone(uint16_t(BoneNames::instance().find("bip01 r hand")));
  ASSERT_NE(hand, Skeleton::c_noBone);
  // The camera's frame: x right, y up, z ahead; the skeleton's z-up turned into it.
  tes2::Mat4 root;
  root.makeRotationX(-90.0f);
  root.setRow(3, hold.offset, 1.0f);
  // The made rifle's muzzle in the hand's frame: its barrel's end.
  const tes2::Vec3 muzzle(0.0f, -0.1f, -0.75f);
  const float ys = 1.0f / std::tan(hold.fov / 2), xs = ys * 0.75f;
  struct Seen {
    float x, y, ahead;  // the muzzle on the screen (-1..1 each way), the barrel's cosine to the view
  };
  const auto seen = [&](BoneAnimation& clip, float position) {
    std::unique_ptr<Skeleton> posed = skeleton();
    clip.sample(*posed, position, 1.0f, -1);
    posed->updateBoneMatrices(&root, -1);
    const tes2::Mat4& m = posed->bone(hand).worldMatrix;
    const tes2::Vec3 at = m.transformPoint(muzzle);
    const tes2::Vec3 barrel = m.row(2) * -1.0f;
    return Seen{xs * at.x / at.z, ys * at.y / at.z, barrel.z / std::sqrt(barrel.lengthSquared())};
  };
  std::set<std::string> stances;
  for (const char* state : {"Ub_StandAim", "Ub_Crouch", "Ub_Lie", "Ub_Fire", "Ub_CrouchFire", "Ub_LieFire",
                            "Ub_StandRaiseWeapon", "Ub_CrouchRaiseWeapon", "Ub_LieRaiseWeapon", "Ub_HitChestStand",
                            "Ub_HitLie", "Ub_StandReload", "Ub_CrouchReload", "Ub_LieReload"}) {
    SCOPED_TRACE(state);
    ASSERT_EQ(use.firstPersonClipOf.count(state), 1u);
    const std::string& name = use.firstPersonClipOf.at(state);
    EXPECT_NE(name.find("1p"), std::string::npos) << name;
    std::unique_ptr<BoneAnimation> clip = readClip(name);
    ASSERT_NE(clip, nullptr) << name;
    const bool reload = std::string(state).find("Reload") != std::string::npos;
    for (float position : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      const Seen s = seen(*clip, position);
      const bool dropped = reload && position > 0.2f && position < 0.8f;
      SCOPED_TRACE(std::to_string(position) + ": muzzle at " + std::to_string(s.x) + "/" + std::to_string(s.y) +
                   ", barrel " + std::to_string(s.ahead));
      if (dropped) {
        EXPECT_LT(s.y, -1.0f);
        continue;
      }
      EXPECT_GT(s.ahead, std::cos(6.0f * 3.14159265f / 180.0f));
      EXPECT_GT(s.x, 0.1f);
      EXPECT_LT(s.x, 0.6f);
      EXPECT_LT(s.y, -0.1f);
      EXPECT_GT(s.y, -0.6f);
    }
  }
}

// In his own eyes' view both his hands hold the rifle where he sees them:
// in the aim and through a shot, the right hand at the grip and the left
// under the rifle's fore-end ahead of it, each in the lower right of the view
// (the soldier's first-person forearm and hand parts stand at these bones).
// (The aim of the figure seen from outside held the left hand away at his
// side, and the rifle hid the right one from his eyes.)
TEST_F(SampleContent, InHisOwnEyesViewBothHandsHoldTheRifleInSight) {
  const FirstPersonHold hold = firstPersonHold();
  ASSERT_EQ(hold.soldiers, 2);
  std::unique_ptr<Skeleton> bones = skeleton();
  ASSERT_NE(bones, nullptr);
  const auto boneNamed = [&](const char* name) { return bones->findBone(uint16_t(BoneNames::instance().find(name))); };
  const uint16_t right = boneNamed("bip01 r hand"), left = boneNamed("bip01 l hand");
  ASSERT_NE(right, Skeleton::c_noBone);
  ASSERT_NE(left, Skeleton::c_noBone);
  tes2::Mat4 root;
  root.makeRotationX(-90.0f);
  root.setRow(3, hold.offset, 1.0f);
  const float ys = 1.0f / std::tan(hold.fov / 2), xs = ys * 0.75f;
  // A hand's middle: its box runs 0.1 ahead of the wrist along the bone.
  const tes2::Vec3 palm(0.0f, 0.0f, -0.05f);
  for (const char* name : {"Animations/Soldier/Aim1p.baf", "Animations/Soldier/Fire1p.baf"}) {
    std::unique_ptr<BoneAnimation> clip = readClip(name);
    ASSERT_NE(clip, nullptr) << name;
    for (float position : {0.0f, 0.5f, 1.0f}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(position));
      std::unique_ptr<Skeleton> posed = skeleton();
      clip->sample(*posed, position, 1.0f, -1);
      posed->updateBoneMatrices(&root, -1);
      const tes2::Mat4& grip = posed->bone(right).worldMatrix;
      for (const uint16_t hand : {right, left}) {
        const tes2::Vec3 at = posed->bone(hand).worldMatrix.transformPoint(palm);
        ASSERT_GT(at.z, 0.2f);
        const float x = xs * at.x / at.z, y = ys * at.y / at.z;
        EXPECT_GT(x, 0.0f) << "hand " << hand;
        EXPECT_LT(x, 0.9f) << "hand " << hand;
        EXPECT_LT(y, -0.2f) << "hand " << hand;
        EXPECT_GT(y, -0.9f) << "hand " << hand;
      }
      // The left hand in the rifle's frame (the right hand's): ahead of the
      // grip, under the body's front or the barrel, whose line runs 0.07
      // above the hand's axis.
      tes2::Mat4 inverse;
      inverse.setInverseOrthonormal(grip);
      const tes2::Vec3 held = inverse.transformPoint(posed->bone(left).worldMatrix.transformPoint(palm));
      EXPECT_LT(held.z, -0.15f);
      EXPECT_GT(held.z, -0.6f);
      EXPECT_LT(std::sqrt(held.x * held.x + (held.y + 0.07f) * (held.y + 0.07f)), 0.13f)
          << held.x << "/" << held.y << "/" << held.z;
    }
  }
}

// The game finds a mesh material's sub-shader as "StandardMesh/<mesh>/<material>",
// split at the last "/" into the shader file and the name in it: each made
// sub-shader is found that way (a name with a "/" drew every mesh with the
// missing-shader texture), and its texture is made too.
TEST_F(SampleContent, EveryMeshSubShaderIsFoundByTheNameTheGameAsksFor) {
  int subShaders = 0;
  for (const auto& entry : fs::recursive_directory_iterator(made("StandardMesh"))) {
    if (entry.path().extension() != ".tsh") continue;
    const fs::path relative = fs::relative(entry.path(), made("")).replace_extension();
    const std::string text = bytesOf(entry.path());
    const std::string opening = "subshader \"", textureKey = "texture \"";
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
      const size_t start = at + opening.size();
      const std::string name = text.substr(start, text.find('"', start) - start);
      const std::string asked = relative.generic_string() + "/" + name;
      EXPECT_EQ(asked.substr(0, asked.rfind('/')), relative.generic_string()) << asked;
      const size_t texture = text.find(textureKey, start) + textureKey.size();
      const std::string textureName = text.substr(texture, text.find('"', texture) - texture);
      EXPECT_TRUE(fs::exists(made(textureName + ".tga"))) << textureName;
      ++subShaders;
    }
  }
  EXPECT_GE(subShaders, 8);
}

// Every house the sample level places has its object lightmap, named as the
// game asks for it, and the house mesh carries the second coordinate pair the
// lightmap's texture stage reads (without it the whole lightmap drew as one
// texel). The map is drawn doubled: its texels sit round 128 and vary over
// the faces.
// The shed the sample level places has its doorway as a portal, the mesh's
// last part: walking in through it crosses the portal against its outward
// normal; its walls hold no other.
TEST_F(SampleContent, TheShedsDoorwayIsAPortalFacingOut) {
  const std::string mesh = bytesOf(made("StandardMesh/Buildings/Shed.sm"));
  // Present flag and class id, then the portal mesh: version, one polygon of four points.
  const size_t portalBytes = 4 + 4 + 4 + 4 + 4 + 4 * 12;
  ASSERT_GT(mesh.size(), portalBytes);
  uint32_t present = 0, classId = 0;
  std::memcpy(&present, mesh.data() + mesh.size() - portalBytes, 4);
  std::memcpy(&classId, mesh.data() + mesh.size() - portalBytes + 4, 4);
  EXPECT_EQ(present, 1u);
  EXPECT_EQ(classId, CLSID_PortalMesh);
  auto* portals = new PortalMesh();
  tes2::io::MemoryStream* stream = streamOf(mesh.substr(mesh.size() - portalBytes + 8));
  ASSERT_TRUE(portals->read(static_cast<tes2::io::IMemoryStream*>(stream)));
  stream->release();
  EXPECT_EQ(portals->getPolygonCount(), 1);
  const tes2::Mat4 placed = tes2::Mat4::identity();
  int32_t polygon = -1;
  tes2::Vec3 normal, point;
  float distance = 0;
  EXPECT_TRUE(portals->intersectLine(polygon, normal, point, distance, placed, {0, 1, 5}, {0, 1, 0}, true));
  EXPECT_EQ(polygon, 0);
  EXPECT_GT(normal.z, 0.5f);  // out of the shed
  EXPECT_FALSE(portals->intersectLine(polygon, normal, point, distance, placed, {2, 1, 5}, {2, 1, 0}, true));
  portals->release();
  std::ifstream objects(ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/StaticObjects.con");
  std::stringstream text;
  text << objects.rdbuf();
  EXPECT_NE(text.str().find("Object.create Shed\n"), std::string::npos);
}

TEST_F(SampleContent, TheLevelsHousesHaveLightmapsTheirMeshCanReach) {
  const std::string mesh = bytesOf(made("StandardMesh/Buildings/House.sm"));
  for (const std::string material : {"Buildings_Plaster", "Buildings_Roof"}) {
    // The name's text, 12 reserved bytes, then the primitive, format and stride.
    const size_t at = mesh.find(material);
    ASSERT_NE(at, std::string::npos) << material;
    uint32_t format = 0, stride = 0;
    std::memcpy(&format, mesh.data() + at + material.size() + 16, 4);
    std::memcpy(&stride, mesh.data() + at + material.size() + 20, 4);
    EXPECT_EQ(format, 0x2411u) << material;
    EXPECT_EQ(stride, 40u) << material;
  }
  std::ifstream buildings(ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/StaticObjects.con");
  int houses = 0;
  std::string created;
  for (std::string line; std::getline(buildings, line);) {
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "Object.create") created = argument;
    if (command != "Object.absolutePosition" || created != "House") continue;
    ++houses;
    std::replace(argument.begin(), argument.end(), '/', '-');
    const std::string lightmap = bytesOf(made("Levels/Harbour/ObjectLightmaps/HouseMesh_" + argument + ".tga"));
    // An 18-byte header and 256 palette entries of three bytes before the texels.
    ASSERT_GT(lightmap.size(), 18u + 768u) << argument;
    // The texels of the faces (cells no face uses stay 0).
    std::vector<int> lit;
    for (char texel : lightmap.substr(18 + 768))
      if (texel) lit.push_back(uint8_t(texel));
    ASSERT_FALSE(lit.empty()) << argument;
    double sum = 0;
    for (int texel : lit) sum += texel;
    const double mean = sum / double(lit.size());
    EXPECT_GT(mean, 64.0) << argument;
    EXPECT_LT(mean, 160.0) << argument;
    const auto [low, high] = std::minmax_element(lit.begin(), lit.end());
    EXPECT_GT(*high - *low, 40) << argument;
  }
  EXPECT_EQ(houses, 3);
}


}  // namespace
}  // namespace orka::ks
