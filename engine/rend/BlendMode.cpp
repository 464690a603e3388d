#include "engine/rend/BlendMode.h"

#include "engine/core/StringUtil.h"

namespace orka::tes2::rend {

namespace {

constexpr const char* c_names[] = {"BMZero",         "BMOne",         "BMSourceColor",  "BMInvSourceColor",
                                   "BMSourceAlpha",  "BMInvSourceAlpha", "BMDestAlpha", "BMInvDestAlpha",
                                   "BMDestColor",    "BMInvDestColor", "BMSourceAlphaSaturate"};

}  // namespace

const char* blendModeName(int32_t mode) { return mode >= 1 && mode <= 11 ? c_names[mode - 1] : ""; }

bool parseBlendMode(const std::string& word, BlendMode& out) {
  for (int32_t i = 0; i < 11; ++i)
    if (equalsNoCase(word, c_names[i])) {
      out = static_cast<BlendMode>(i + 1);
      return true;
    }
  return false;
}

}  // namespace orka::tes2::rend
