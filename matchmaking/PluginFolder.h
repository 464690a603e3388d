#pragma once
// Where matchmaking plug-ins may come from: "MultiplayerServers/" under the
// program's installation folder (the running program's folder), never the
// current directory, so a planted library elsewhere is never loaded.
#include <string>

namespace orka::matchmaking {

// The installation folder; tests point it at a temporary game folder. An
// empty text goes back to the running program's folder.
void setInstallationFolder(const std::string& folder);
std::string getInstallationFolder();
// The installation folder followed by "/MultiplayerServers/".
std::string getPluginFolder();
// The absolute path, with "..", "." and links resolved, of a library inside
// the plug-in folder; empty when it lies outside (the loader then refuses it).
std::string checkedPluginPath(const std::string& path);

}  // namespace orka::matchmaking
