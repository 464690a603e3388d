#include "engine/net/PredictionMode.h"

namespace orka::tes2::net {

namespace {

constexpr const char* c_names[] = {"PMNone", "PMLinear", "PMCubic", "PMUsePhysics"};

}  // namespace

const char* predictionModeName(int32_t mode) { return mode >= 1 && mode <= 3 ? c_names[mode] : c_names[0]; }

PredictionMode parsePredictionMode(const std::string& word) {
  for (int32_t mode = 1; mode <= 3; ++mode)
    if (word == c_names[mode]) return static_cast<PredictionMode>(mode);
  return PMNone;
}

}  // namespace orka::tes2::net
