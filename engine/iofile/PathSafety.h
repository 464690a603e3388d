#pragma once
// Checks for paths that come from outside the program's own code (console
// commands typed or scripted, requests of a remote file client): such a path
// must stay inside the tree it is meant for.
#include <string>

namespace orka::tes2::io {

// True when the path is relative, has no drive or folder prefix (no ':'), no
// NUL character, and its ".." components never climb above the starting
// folder. Either separator.
bool isConfinedRelativePath(const std::string& path);

// True when a file command may touch the path: inside the game's folder tree,
// or inside the user's settings folder through the "pers:\" or "user:\" prefix.
bool isPathInsideGameTree(const std::string& path);

}  // namespace orka::tes2::io
