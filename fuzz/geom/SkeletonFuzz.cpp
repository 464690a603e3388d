// Skeleton files from the fuzzer's bytes: read from a stream; a skeleton that
// reads is copied, posed at every level-of-detail depth, collapsed and bent by
// IK on its last bone.
#include <cstdint>

#include "engine/geom/BoneNames.h"
#include "engine/geom/Skeleton.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/common/StreamOf.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  io::IStream* stream = orka::fuzz::streamOf(data, size);
  bool ok = false;
  auto* skeleton = new Skeleton("fuzz.ske", ok, stream);
  stream->release();
  if (ok && skeleton->getBoneCount() > 0) {
    auto* copy = new Skeleton();
    copy->copyFrom(*skeleton);
    Mat4 root;
    root.setRow(3, Vec3(1, 2, 3), 1.0f);
    for (int depth = -1; depth < 4; ++depth) copy->updateBoneMatrices(&root, depth);
    int last = copy->getBoneCount() - 1;
    copy->setIkTarget(last, Vec3(0.5f, 1.0f, -0.25f), Mat4());
    copy->bone(last).overrideMatrix = Mat4();
    copy->bone(last).override = &copy->bone(last).overrideMatrix;
    copy->collapseBelow(copy->bone(0).id);
    copy->setCollisionBone(copy->bone(last).id, 0.2f, 0.1f, 1);
    copy->updateBoneMatrices(nullptr, -1);
    copy->clearIkTargets();
    copy->clearCollapse();
    copy->clearBoneOverrides();
    copy->updateBoneMatrices(nullptr, -1);
    delete copy;
  }
  delete skeleton;
  return 0;
}
