// Bone animation files from the fuzzer's bytes: parsed in place; a clip that
// parses is sampled, looping and not, at positions in and out of range, with
// weights and depth limits, into a skeleton whose bones the seeds name.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/geom/BoneAnimation.h"
#include "engine/geom/Skeleton.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/common/StreamOf.h"
#include "tools/content/SkeletonFile.h"

using namespace orka::content;

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

Skeleton* makeSkeleton() {
  std::string file = orka::content::writeSkeletonFile(2, {{"root", 0xFFFF}, {"arm", 0}, {"hand", 1}});
  io::IStream* stream = orka::fuzz::streamOf(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  bool ok = false;
  auto* skeleton = new Skeleton("fuzz.ske", ok, stream);
  stream->release();
  return skeleton;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  // A clip built over a stream starts empty; the bytes are parsed into it.
  io::IStream* empty = orka::fuzz::streamOf(data, 0);
  bool ok = false;
  BoneAnimation clip("fuzz.baf", ok, empty);
  empty->release();
  if (!clip.parse(data, size)) return 0;
  Skeleton* skeleton = makeSkeleton();
  static const float positions[] = {0.0f, 0.5f, 0.999f, 1.0f, 1.5f, -0.25f, -3.75f, 1e9f, NAN, INFINITY};
  for (bool looping : {false, true}) {
    clip.setLooping(looping);
    for (float position : positions) {
      clip.sample(*skeleton, position, 1.0f, -1);
      clip.sample(*skeleton, position, 0.5f, 1);
      clip.sample(*skeleton, position, 0.25f, 2 | BoneAnimation::c_noInterpolation);
    }
  }
  skeleton->updateBoneMatrices(nullptr, -1);
  delete skeleton;
  return 0;
}
