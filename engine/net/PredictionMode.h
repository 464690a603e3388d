#pragma once
// How a client carries a networkable's object between updates, and its text
// form in scripts.
#include <cstdint>
#include <string>

namespace orka::tes2::net {

enum PredictionMode : int32_t {
  PMNone = 0,
  PMLinear = 1,
  PMCubic = 2,
  PMUsePhysics = 3,
};

// "PMLinear", "PMCubic", "PMUsePhysics" for 1..3; "PMNone" for anything else.
const char* predictionModeName(int32_t mode);
// The whole word, compared with case; any other word is PMNone.
PredictionMode parsePredictionMode(const std::string& word);

}  // namespace orka::tes2::net
