// Animation cache files from the fuzzer's bytes: a fresh state machine primes
// its registry from "cache/animationCache.dat", then asks for listed and
// unlisted clips and saves the cache again.
#include <cstdint>
#include <string>

#include "engine/geom/AnimationStateMachine.h"
#include "fuzz/common/FuzzSupport.h"
#include "tools/content/SkeletonFile.h"

using namespace orka::content;

using namespace orka::tes2;
using namespace orka::tes2::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  orka::fuzz::MemoryFiles files;
  files.openLimit = 64;  // one open per listed name at most
  std::string clip = orka::content::writeBoneAnimationFile(
      {orka::content::constantBone("arm", Quat(), Vec3(0.1f, 0, 0), 3)}, 3);
  files.add("a/walk.baf", clip);
  files.add("a/run.baf", clip);
  files.add(c_animationCacheFile, std::string(reinterpret_cast<const char*>(data), size));
  initAnimationStateMachine();
  AnimationStateMachine& machine = *getAnimationStateMachine();
  for (const char* name : {"a/walk.baf", "a/run.baf", "a/missing.baf", ""}) machine.getBoneAnimation(name);
  machine.saveAnimationCache();
  destroyAnimationStateMachine();
  resetAnimationCacheLoaded();
  return 0;
}
