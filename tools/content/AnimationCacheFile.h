#pragma once
// The animation cache ("cache/animationCache.dat"): the bone animation files
// to load ahead, by name. It holds no animation data of its own.
#include <string>
#include <vector>

namespace orka::content {

std::string animationCacheFile(const std::vector<std::string>& animationFiles);

}  // namespace orka::content
