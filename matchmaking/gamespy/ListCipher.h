#pragma once
// Deciphers the master server's list reply: everything behind the reply's key
// header is XORed with a keystream that a table-driven generator derives from
// that header. The generator walks a binary tree of states depth first and
// gives one 32-bit word per leaf.
#include <cstddef>
#include <cstdint>

namespace orka::matchmaking::gamespy {

class ListCipher {
 public:
  static constexpr int StackSize = 16;
  static constexpr int BlockWords = 16;
  // Bytes of a block that are used; the last byte of each 64 is skipped.
  static constexpr int BlockBytesUsed = 63;

  // Keys the context from the reply's header bytes; false (and the context
  // left unkeyed) for an empty key.
  bool init(const uint8_t* key, size_t keyLength);
  // XORs the data in place with the next keystream bytes; pieces of any size
  // continue where the last one stopped.
  void apply(uint8_t* data, size_t count);

  // Sets the generator state from a seed word and 16 walk bits.
  void seed(uint32_t seedWord, uint16_t walkBits);
  // Writes count keystream words.
  void fillBlock(uint32_t* block, int count);

  bool isKeyed() const { return depth >= 0; }

  uint32_t table[256] = {};
  uint32_t stackFirst[StackSize] = {};
  uint32_t stackSecond[StackSize] = {};
  uint32_t stackCounter[StackSize] = {};
  int depth = -1;  // -1: not keyed yet
  uint32_t first = 0;
  uint32_t second = 0;
  uint32_t counter = 0;
  uint32_t seedWord = 0;
  uint32_t block[BlockWords] = {};
  int position = -1;  // read position in block; -1 before the first block

 private:
  void mix();
  void push();
  void zeroStep();
  void oneStep();
};

}  // namespace orka::matchmaking::gamespy
