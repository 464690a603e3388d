// A 60-bone clip sampled into 1,000 skeletons followed by their world-matrix
// pass, against the same quaternion and matrix work on plain arrays of
// pre-decoded keys. Prints both rates (skeletons per second) and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/MemoryStream.h"
#include "tools/content/SkeletonFile.h"

using namespace orka::content;

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

constexpr int c_bones = 60;
constexpr int c_frames = 30;
constexpr int c_skeletons = 1000;

float valueAt(int bone, int channel, int frame) {
  return 0.6f * std::sin(0.1f * static_cast<float>(bone * 7 + channel * 3 + frame));
}

// A body-like tree: every bone hangs off one of the last few bones before it.
std::vector<SkeletonBoneDef> boneDefs() {
  std::vector<SkeletonBoneDef> bones;
  for (int b = 0; b < c_bones; ++b) {
    Mat4 local;
    local.setRow(3, Vec3(0.1f, 0.05f * static_cast<float>(b % 3), 0), 1.0f);
    bones.push_back({"bone" + std::to_string(b), static_cast<uint16_t>(b == 0 ? 0xFFFF : b - 1 - b % 3 * (b > 3)),
                     local});
  }
  return bones;
}

std::string clipFile() {
  std::vector<AnimationBoneDef> bones(c_bones);
  for (int b = 0; b < c_bones; ++b) {
    bones[b].name = "bone" + std::to_string(b);
    for (int c = 0; c < 7; ++c) {
      std::vector<int16_t> values;
      for (int f = 0; f < c_frames; ++f) values.push_back(fixed15(valueAt(b, c, f)));
      bones[b].channels[c] = channelOf(values);
    }
  }
  return writeBoneAnimationFile(bones, c_frames);
}

struct Fixture {
  Fixture() {
    IModule* core = createCoreModule();
    g_classManager->registerModule(core);
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    createSkeletonPools();
    std::string skeletonData = writeSkeletonFile(2, boneDefs());
    auto* stream = new io::MemoryStream();
    stream->write(skeletonData.data(), static_cast<uint32_t>(skeletonData.size()));
    stream->seek(0, 0);
    bool ok = false;
    Skeleton base("bench.ske", ok, stream);
    stream->release();
    for (int i = 0; i < c_skeletons; ++i) {
      skeletons.emplace_back(new Skeleton());
      skeletons.back()->copyFrom(base);
    }
    std::string data = clipFile();
    auto* empty = new io::MemoryStream();
    clip = std::make_unique<BoneAnimation>("bench.baf", ok, empty);
    empty->release();
    clip->parse(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    clip->setLooping(true);
    for (int b = 0; b < c_bones; ++b) parents.push_back(base.bone(b).parent ? base.bone(b).parent - base.getBones() : -1);
  }
  std::vector<std::unique_ptr<Skeleton>> skeletons;
  std::unique_ptr<BoneAnimation> clip;
  std::vector<long> parents;
};

Fixture& fixture() {
  static Fixture s_fixture;
  return s_fixture;
}

void BM_SampleAndPoseSkeletons(benchmark::State& state) {
  Fixture& f = fixture();
  float position = 0.0f;
  for (auto _ : state) {
    position += 0.013f;
    for (auto& skeleton : f.skeletons) {
      f.clip->sample(*skeleton, position, 1.0f, -1);
      skeleton->updateBoneMatrices(nullptr, -1);
    }
    benchmark::DoNotOptimize(f.skeletons.back()->bone(c_bones - 1).worldMatrix.m[12]);
  }
  state.SetItemsProcessed(state.iterations() * c_skeletons);
}

// The same slerp, matrix build and parent products on keys decoded beforehand.
void BM_PlainLoop(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<Quat> keys(c_bones * c_frames);
  std::vector<Vec3> moves(c_bones * c_frames);
  for (int b = 0; b < c_bones; ++b)
    for (int k = 0; k < c_frames; ++k) {
      keys[b * c_frames + k] = Quat(valueAt(b, 0, k), valueAt(b, 1, k), valueAt(b, 2, k), valueAt(b, 3, k));
      moves[b * c_frames + k] = Vec3(valueAt(b, 4, k), valueAt(b, 5, k), valueAt(b, 6, k));
    }
  std::vector<Mat4> world(static_cast<size_t>(c_bones) * c_skeletons);
  float position = 0.0f;
  for (auto _ : state) {
    position += 0.013f;
    float x = (position - std::floor(position)) * c_frames;
    int k0 = static_cast<int>(x) % c_frames, k1 = (k0 + 1) % c_frames;
    float fraction = x - std::floor(x);
    for (int s = 0; s < c_skeletons; ++s) {
      Mat4* w = &world[static_cast<size_t>(s) * c_bones];
      for (int b = 0; b < c_bones; ++b) {
        Quat q;
        q.slerp(keys[b * c_frames + k0], keys[b * c_frames + k1], fraction);
        Mat4 local = q.toMatrix();
        const Vec3& t0 = moves[b * c_frames + k0];
        local.setRow(3, t0 + (moves[b * c_frames + k1] - t0) * fraction, 1.0f);
        if (f.parents[b] < 0)
          w[b] = local;
        else
          w[b].multiply(local, w[f.parents[b]]);
      }
    }
    benchmark::DoNotOptimize(world.back().m[12]);
  }
  state.SetItemsProcessed(state.iterations() * c_skeletons);
}

BENCHMARK(BM_SampleAndPoseSkeletons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "SampleAndPose", "engine", "PlainLoop", "plain loop",
                                orka::bench::itemsPerSecond("skeletons/s"));
  return 0;
}
