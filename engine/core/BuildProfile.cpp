#include "engine/core/BuildProfile.h"

#include <atomic>

namespace orka::tes2 {

namespace {
std::atomic<BuildProfile> s_profile{BuildProfile::Game};
}

void setBuildProfile(BuildProfile profile) { s_profile.store(profile); }
BuildProfile getBuildProfile() { return s_profile.load(); }

}  // namespace orka::tes2
