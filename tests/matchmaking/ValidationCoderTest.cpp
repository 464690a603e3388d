#include "matchmaking/gamespy/ValidationCoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/matchmaking/ProtocolVectors.h"

namespace orka::matchmaking::gamespy {
namespace {

std::string encode(const std::string& bytes) {
  std::string out(encodedLength(bytes.size()) + 1, '?');
  encodeText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.data());
  EXPECT_EQ(out.back(), '\0');
  out.pop_back();
  return out;
}

// The coreutils encoder's answer with its fill characters read as zero bits.
std::string systemBase64(const std::string& bytes) {
  std::string hex;
  for (unsigned char c : bytes) {
    char part[8];
    std::snprintf(part, sizeof part, "\\%03o", c);
    hex += part;
  }
  std::string command = "printf '" + hex + "' | base64 -w0";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "popen failed";
  std::string out;
  char buffer[64];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  for (char& c : out)
    if (c == '=') c = 'A';
  return out;
}

TEST(EncodeText, MatchesBase64WithFillAsZeroBitsForZeroToSevenBytes) {
  const std::string source("\x00\xff\x7e\x80\x5c\x01\xc3", 7);
  for (size_t n = 0; n <= source.size(); ++n) {
    SCOPED_TRACE(n);
    const std::string bytes = source.substr(0, n);
    EXPECT_EQ(encode(bytes), systemBase64(bytes));
    EXPECT_EQ(encode(bytes).size(), (n + 2) / 3 * 4);
  }
  EXPECT_EQ(encode(std::string(1, '\xff')), "/wAA");
}

TEST(KeyedScramble, MatchesVectorsAndStartsAfreshOnEveryCall) {
  const auto vectors = test::readVectors("scramble");
  ASSERT_GE(vectors.size(), 5u);
  for (const auto& line : vectors) {
    SCOPED_TRACE(line.fields[0] + " " + line.fields[1]);
    const auto key = test::fromHex(line.fields[0]);
    auto data = test::fromHex(line.fields[1]);
    auto again = data;
    keyedScramble(key.data(), key.size(), data.data(), data.size());
    EXPECT_EQ(data, test::fromHex(line.fields[2]));
    keyedScramble(key.data(), key.size(), again.data(), again.size());
    EXPECT_EQ(again, data);
  }
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
