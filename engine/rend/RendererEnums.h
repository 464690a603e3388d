#pragma once
// The console texts of the renderer's enumerations.
#include <cstdint>
#include <string>

#include "engine/rend/RendTypes.h"

namespace orka::tes2 {

// What a multisample reader gives for a word that names no mode.
constexpr int32_t c_unknownMultiSampleMode = 65536;

// The name of a mode, or "" for a value without one.
const char* deviceBehaviourName(int32_t mode);
const char* multiSampleModeName(int32_t mode);

// Exact whole-word comparison. An unknown word leaves mode unchanged (false).
bool readDeviceBehaviour(const std::string& word, DeviceBehaviourMode& mode);
// An unknown word reads as c_unknownMultiSampleMode.
MultiSampleMode readMultiSampleMode(const std::string& word);

}  // namespace orka::tes2
