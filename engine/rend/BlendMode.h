#pragma once
// Blend factors as drawing code and scripts name them; the values are the
// device's blend factors.
#include <cstdint>
#include <string>

namespace orka::tes2::rend {

enum BlendMode : int32_t {
  BMZero = 1,
  BMOne = 2,
  BMSourceColor = 3,
  BMInvSourceColor = 4,
  BMSourceAlpha = 5,
  BMInvSourceAlpha = 6,
  BMDestAlpha = 7,
  BMInvDestAlpha = 8,
  BMDestColor = 9,
  BMInvDestColor = 10,
  BMSourceAlphaSaturate = 11,
};

// "BMSourceAlpha" for 5; empty outside 1..11.
const char* blendModeName(int32_t mode);
// The name compared ignoring case; false (out unchanged) for any other word.
bool parseBlendMode(const std::string& word, BlendMode& out);

}  // namespace orka::tes2::rend
