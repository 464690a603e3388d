#pragma once
// The id of a behaviour by its name, for the bot manager and the bot scripts,
// which name behaviours but do not build them: the behaviour registry answers.
#include <cstdint>
#include <string>

namespace orka::ks::ai {

// The registered id of the name; -1 for an unknown name or without a registry.
int32_t behaviourIdOf(const std::string& name);

}  // namespace orka::ks::ai
