#pragma once
// The validation coder: proves to a peer that we hold the game's validation
// key. The scramble is keyed like RC4 but its first index moves by the data
// byte itself, so every output byte depends on the data before it.
#include <cstddef>
#include <cstdint>

namespace orka::matchmaking::gamespy {

// Scrambles data in place with the key. Each call starts afresh, so equal
// input gives equal output. An empty key acts as a single zero byte.
void keyedScramble(const uint8_t* key, size_t keyLength, uint8_t* data, size_t length);

// Characters encodeText writes for count bytes, without the terminating zero.
constexpr size_t encodedLength(size_t count) { return (count + 2) / 3 * 4; }

// Base64 (RFC 4648 alphabet) without fill characters: a last partial group is
// padded with zero bits and still gives four characters. Output must hold
// encodedLength(count) + 1 characters; it is terminated.
void encodeText(const uint8_t* input, size_t count, char* output);

}  // namespace orka::matchmaking::gamespy
