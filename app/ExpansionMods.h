#pragma once
// What the client, the server and the join pages ask about the two expansion
// mods, whose players may join servers of the base game.
#include <string>

namespace orka::ks {

// "Tellun1" or "Tellun2" when the folder path is that expansion's; otherwise name is left.
void modPathToExpansionName(const std::string& modPath, std::string& name);
// The menu's active mod as "tellun1"/"tellun2" (true), else "kestal" (false).
bool getActiveExpansionName(std::string& name);
// The menu's active mod and the current mod are the same expansion.
bool isActiveExpansionCurrent();
// A base-game server an expansion can join from the menu (no game running).
bool isJoinableBaseModServer(const std::string& serverMod);
// The same, whether or not a game runs.
bool isBaseModCompatible(const std::string& modName);
// The mod to restart with when joining a server of serverMod.
std::string modToJoinWith(const std::string& serverMod, const std::string& localMod);

}  // namespace orka::ks
