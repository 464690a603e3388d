#pragma once
// Reads data/protocol_vectors.txt, written by data/make_protocol_vectors.py.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/BuildPaths.h"

namespace orka::matchmaking::gamespy::test {

struct VectorLine {
  std::string kind;
  std::vector<std::string> fields;
};

inline std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  if (hex == "-") return bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

inline std::vector<VectorLine> readVectors(const std::string& kind) {
  std::vector<VectorLine> lines;
  // From the checkout, whatever folder the test was started in.
  std::ifstream in(ORKA_SOURCE_DIR + "/tests/matchmaking/data/protocol_vectors.txt");
  for (std::string text; std::getline(in, text);) {
    std::istringstream words(text);
    VectorLine line;
    words >> line.kind;
    if (line.kind != kind) continue;
    for (std::string field; words >> field;) line.fields.push_back(field);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace orka::matchmaking::gamespy::test
