#include "matchmaking/gamespy/ListCipher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/matchmaking/ProtocolVectors.h"

namespace orka::matchmaking::gamespy {
namespace {

std::vector<uint8_t> keystream(const std::vector<uint8_t>& key, size_t count) {
  ListCipher cipher;
  EXPECT_TRUE(cipher.init(key.data(), key.size()));
  std::vector<uint8_t> bytes(count, 0);
  cipher.apply(bytes.data(), bytes.size());
  return bytes;
}

TEST(ListCipher, KeystreamMatchesVectors) {
  const auto vectors = test::readVectors("keystream");
  ASSERT_GE(vectors.size(), 3u);
  for (const auto& line : vectors) {
    SCOPED_TRACE(line.fields[0]);
    const auto expected = test::fromHex(line.fields[1]);
    EXPECT_EQ(keystream(test::fromHex(line.fields[0]), expected.size()), expected);
  }
}

TEST(ListCipher, FarIntoTheStreamPastAnEmptiedStack) {
  const auto vectors = test::readVectors("keystream-at");
  ASSERT_EQ(vectors.size(), 1u);
  const size_t offset = std::stoul(vectors[0].fields[1]);
  const auto expected = test::fromHex(vectors[0].fields[2]);
  const auto bytes = keystream(test::fromHex(vectors[0].fields[0]), offset + expected.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(offset), bytes.end()), expected);
}

TEST(ListCipher, PiecesOfAnySizeDecipherAsOnePass) {
  const std::vector<uint8_t> key = {'h', 'e', 'a', 'd', 'e', 'r', 0x00, 0xff};
  std::mt19937 random(7);
  std::vector<uint8_t> reply(5000);
  for (auto& b : reply) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> whole = reply;
  ListCipher once;
  once.init(key.data(), key.size());
  once.apply(whole.data(), whole.size());

  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> pieces = reply;
    ListCipher cipher;
    cipher.init(key.data(), key.size());
    for (size_t at = 0; at < pieces.size();) {
      const size_t n = std::min<size_t>(pieces.size() - at, random() % 130);
      cipher.apply(pieces.data() + at, n);
      at += n;
    }
    ASSERT_EQ(pieces, whole) << "round " << round;
  }
}

TEST(ListCipher, LastByteOfEachBlockIsSkipped) {
  const std::vector<uint8_t> key = {1, 2, 3};
  ListCipher blocks;
  blocks.init(key.data(), key.size());
  uint32_t words[48];
  blocks.fillBlock(words, 48);
  auto byteAt = [&](int block, int index) {
    return static_cast<uint8_t>(words[block * 16 + index / 4] >> (8 * (index % 4)));
  };
  const auto bytes = keystream(key, 3 * 63);
  EXPECT_EQ(bytes[62], byteAt(0, 62));
  EXPECT_EQ(bytes[63], byteAt(1, 0));
  EXPECT_EQ(bytes[63 + 62], byteAt(1, 62));
  EXPECT_EQ(bytes[126], byteAt(2, 0));
}

TEST(ListCipher, UnkeyedOrEmptyKeyLeavesDataAlone) {
  ListCipher cipher;
  EXPECT_FALSE(cipher.isKeyed());
  EXPECT_FALSE(cipher.init(nullptr, 0));
  std::vector<uint8_t> data = {1, 2, 3};
  cipher.apply(data.data(), data.size());
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
