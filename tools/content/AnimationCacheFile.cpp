#include "tools/content/AnimationCacheFile.h"

#include "tools/content/ByteWriter.h"

namespace orka::content {

std::string animationCacheFile(const std::vector<std::string>& animationFiles) {
  LittleEndianWriter w;
  w.i32(static_cast<int32_t>(animationFiles.size()));
  for (const std::string& name : animationFiles) w.i32(static_cast<int32_t>(name.size())).bytes(name);
  return w.str();
}

}  // namespace orka::content
