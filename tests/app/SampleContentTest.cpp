// The sample mod's generated models read by the engine: the same bytes on
// every run, the soldier's skeleton with the bones the soldier code binds, its
// skin assembling the figure at rest, its clips on every bone, every clip the
// animation states name made, and the whole under a few megabytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/geom/BoneAnimation.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/geom/Skin.h"
#include "engine/io/MemoryStream.h"
#include "tests/common/TempDir.h"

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

  // Every clip the animation states name is made, and moves every bone.
  std::ifstream states(ORKA_SOURCE_DIR "/mods/Kestal/Animations/AnimationStates.con");
  std::set<std::string> clips, created;
  for (std::string line; std::getline(states, line);) {
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "AnimationStateMachine.addAnimation") clips.insert(argument);
    if (command == "AnimationStateMachine.createState") created.insert(argument);
  }
  EXPECT_GE(clips.size(), 9u);
  for (const std::string& clip : clips) {
    SCOPED_TRACE(clip);
    const std::string data = bytesOf(made(clip));
    ASSERT_FALSE(data.empty());
    tes2::io::MemoryStream* primed = streamOf("");
    BoneAnimation animation(clip, ok, primed);
    primed->release();
    ASSERT_TRUE(animation.parse(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    EXPECT_EQ(animation.getBoneCount(), bones->getBoneCount());
    EXPECT_GT(animation.getFrameCount(), 1);
  }
  // The states the soldier's code and template ask for by name.
  for (const char* state : {"Lb_Stand", "Lb_Walk", "Lb_Run", "Lb_Crouch", "Lb_Lie", "Ub_StandAim", "Ub_Fire",
                            "Ub_StandReload", "Ub_Crouch", "Ub_Lie", "Lb_DieChestStand", "Ub_DieChestStand", "Lb_DieLie",
                            "Lb_SitInVehicle", "Ub_SitInVehicle", "Lb_StandInVehicle", "Lb_HitChestStand"})
    EXPECT_EQ(created.count(state), 1u) << state;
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

}  // namespace
}  // namespace orka::ks
