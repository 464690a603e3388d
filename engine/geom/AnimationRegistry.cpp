// The registry of loaded bone animations and the animation cache file
// "cache/animationCache.dat": an int32 count, then each clip's file name as an
// int32 length and its characters. The file lists names only, so a listed clip
// is read from its own file when the cache primes the registry.
#include "engine/core/Debug.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/io/BufferedStream.h"
#include "engine/io/StreamHolder.h"
#include "engine/io/StreamUtil.h"

namespace orka::tes2::geom {

namespace {

bool s_cacheLoaded = false;

}  // namespace

bool isAnimationCacheLoaded() { return s_cacheLoaded; }
void resetAnimationCacheLoaded() { s_cacheLoaded = false; }

AnimationEntry* AnimationStateMachine::getBoneAnimation(const std::string& fileName) {
  if (registry.empty()) loadAnimationCache();
  for (auto& entry : registry)
    if (entry->fileName == fileName) return entry.get();
  bool ok = false;
  auto animation = std::make_unique<BoneAnimation>(fileName, ok, nullptr);
  if (!ok) return nullptr;
  auto entry = std::make_unique<AnimationEntry>();
  entry->fileName = fileName;
  entry->animation = std::move(animation);
  registry.push_back(std::move(entry));
  return registry.back().get();
}

void AnimationStateMachine::loadAnimationCache() {
  io::StreamHolder file;
  if (!file.open(c_animationCacheFile, 2, 0, 0)) return;
  io::StreamHolder buffered(io::wrapInBufferedStream(file.get()));
  if (!buffered.isValid()) return;
  int32_t count = 0;
  if (io::StreamUtil::readInt32(buffered.get(), count) != 4 || count < 0) {
    ORKA_LOG(DTError) << "Load from " << c_animationCacheFile << " error";
    count = 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    if (!io::SafeStreamUtil::readString(buffered.get(), name)) {
      ORKA_LOG(DTError) << "Load from " << c_animationCacheFile << " error";
      break;
    }
    bool listed = false;
    for (auto& entry : registry) listed = listed || entry->fileName == name;
    if (listed) continue;
    bool ok = false;
    auto animation = std::make_unique<BoneAnimation>(name, ok, nullptr);
    if (!ok) {
      // Not registered, so that a request gives null as without the cache.
      ORKA_LOG(DTError) << "Load from " << c_animationCacheFile << " error: " << name;
      continue;
    }
    auto entry = std::make_unique<AnimationEntry>();
    entry->fileName = name;
    entry->animation = std::move(animation);
    registry.push_back(std::move(entry));
  }
  s_cacheLoaded = true;
}

void AnimationStateMachine::saveAnimationCache() {
  io::StreamHolder file;
  if (!file.open(c_animationCacheFile, 0, 2, 0)) return;
  io::StreamUtil::writeInt32(file.get(), static_cast<int32_t>(registry.size()));
  for (auto& entry : registry) {
    io::StreamUtil::writeString(file.get(), entry->fileName);
    if (entry->animation) entry->animation->writeToStream(file.get());
  }
}

}  // namespace orka::tes2::geom
