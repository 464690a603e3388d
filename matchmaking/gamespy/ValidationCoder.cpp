#include "matchmaking/gamespy/ValidationCoder.h"

#include <utility>

namespace orka::matchmaking::gamespy {
namespace {

// Added to each data byte as it moves the first index.
constexpr uint8_t c_dataAddend = 1;

constexpr char c_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void keyedScramble(const uint8_t* key, size_t keyLength, uint8_t* data, size_t length) {
  static constexpr uint8_t c_emptyKey[1] = {0};
  if (keyLength == 0 || !key) {
    key = c_emptyKey;
    keyLength = 1;
  }
  uint8_t state[256];
  for (int i = 0; i < 256; ++i) state[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (size_t i = 0; i < 256; ++i) {
    j = static_cast<uint8_t>(j + state[i] + key[i % keyLength]);
    std::swap(state[i], state[j]);
  }
  uint8_t x = 0, y = 0;
  for (size_t i = 0; i < length; ++i) {
    x = static_cast<uint8_t>(x + data[i] + c_dataAddend);
    y = static_cast<uint8_t>(y + state[x]);
    std::swap(state[x], state[y]);
    data[i] ^= state[static_cast<uint8_t>(state[x] + state[y])];
  }
}

void encodeText(const uint8_t* input, size_t count, char* output) {
  for (size_t i = 0; i < count; i += 3) {
    uint32_t group = static_cast<uint32_t>(input[i]) << 16;
    if (i + 1 < count) group |= static_cast<uint32_t>(input[i + 1]) << 8;
    if (i + 2 < count) group |= input[i + 2];
    *output++ = c_alphabet[(group >> 18) & 63];
    *output++ = c_alphabet[(group >> 12) & 63];
    *output++ = c_alphabet[(group >> 6) & 63];
    *output++ = c_alphabet[group & 63];
  }
  *output = '\0';
}

}  // namespace orka::matchmaking::gamespy
