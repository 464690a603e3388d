#include "matchmaking/gamespy/ListCipher.h"

#include <bit>
#include <cstring>
#include <utility>

namespace orka::matchmaking::gamespy {
namespace {

// The cipher's own constants; both ends of a listing must agree on them.
constexpr int c_shufflePasses = 2;
constexpr uint8_t c_roundStart[4] = {0x5b, 0x13, 0xc7, 0x8e};
constexpr uint32_t c_keySeed = 0x7c3a91e5u;
constexpr uint16_t c_keyWalk = 0xb36d;
constexpr uint32_t c_secondStart = 0x1d872b41u;
constexpr uint32_t c_counterStart = 1;
constexpr uint32_t c_leafCounter = 65536;

}  // namespace

bool ListCipher::init(const uint8_t* key, size_t keyLength) {
  if (!key || keyLength == 0) return false;
  std::memset(table, 0, sizeof table);
  position = -1;
  for (uint8_t start : c_roundStart) {
    for (uint32_t i = 0; i < 256; ++i) table[i] = (table[i] << 8) + i;
    uint8_t j = start;
    for (int pass = 0; pass < c_shufflePasses; ++pass) {
      for (uint32_t i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + key[i % keyLength] + table[i]);
        std::swap(table[i], table[j]);
      }
    }
  }
  for (uint32_t i = 0; i < 256; ++i) table[i] ^= i;
  seed(c_keySeed, c_keyWalk);
  return true;
}

void ListCipher::mix() {
  first += counter;
  second += first;
  first += second;
}

void ListCipher::push() {
  // Counters at least double per push, so 16 levels suffice; the bound only
  // keeps a damaged context inside its arrays.
  if (depth < 0) depth = 0;
  if (depth >= StackSize) return;
  stackFirst[depth] = first;
  stackSecond[depth] = second;
  stackCounter[depth] = counter;
  ++depth;
}

void ListCipher::zeroStep() {
  first = std::rotl(first, 8) ^ table[first & 0xff];
  second = std::rotr(second, 8) ^ table[second & 0xff];
}

void ListCipher::oneStep() {
  first = std::rotr(first, 8) ^ table[first & 0xff];
  second = ~(std::rotl(second, 8) ^ table[second & 0xff]);
}

void ListCipher::seed(uint32_t word, uint16_t walkBits) {
  depth = 0;
  first = word;
  second = c_secondStart;
  counter = c_counterStart;
  for (int bit = 15; bit >= 0; --bit) {
    mix();
    if (walkBits & (1u << bit)) {
      oneStep();
      counter = 2 * counter + 1;
    } else {
      push();
      zeroStep();
      counter = 2 * counter;
    }
  }
  seedWord = word;
}

void ListCipher::fillBlock(uint32_t* out, int count) {
  for (int w = 0; w < count; ++w) {
    while (counter != 0 && counter < c_leafCounter) {
      mix();
      push();
      zeroStep();
      counter *= 2;
    }
    out[w] = first ^ second;
    if (depth > 0) --depth;
    if (depth < 0) depth = 0;
    first = stackFirst[depth];
    second = stackSecond[depth];
    oneStep();
    counter = 2 * stackCounter[depth] + 1;
  }
}

void ListCipher::apply(uint8_t* data, size_t count) {
  if (!isKeyed()) return;
  for (size_t i = 0; i < count; ++i) {
    if (position < 0 || position >= BlockBytesUsed) {
      fillBlock(block, BlockWords);
      position = 0;
    }
    const uint32_t word = block[position / 4];
    data[i] ^= static_cast<uint8_t>(word >> (8 * (position % 4)));
    ++position;
  }
}

}  // namespace orka::matchmaking::gamespy
