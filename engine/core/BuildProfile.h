#pragma once
// The engine core behaves differently in the game program and in the server
// launcher's build: which log levels exist, whether messages carry their source
// location, whether assertions are checked, whether archives can be written.
// Each program sets the profile once at start; the default is the game.

namespace orka::tes2 {

enum class BuildProfile { Game, Launcher };

void setBuildProfile(BuildProfile profile);
BuildProfile getBuildProfile();
inline bool isLauncherProfile() { return getBuildProfile() == BuildProfile::Launcher; }

}  // namespace orka::tes2
