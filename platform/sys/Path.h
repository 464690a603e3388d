#pragma once
// Paths of the platform layer. They take "\" and "/" as separators and have no
// drive letters. The game's scripts and data name files in any case while the
// disk is case-sensitive, so every name of a path is resolved against the disk:
// the exact name first, then a case-folded scan of its folder (cached per
// folder and refreshed when the folder changes). A name that matches nothing is
// kept as given, and so is the rest of the path: new files get the case given.
#include <cstdint>
#include <string>

namespace orka::platform {

// The path with "/" separators and each existing name in the disk's case.
std::string resolvePath(const std::string& path);

// Whether anything (file or folder) exists at the resolved path.
bool pathExists(const std::string& path);
bool isFolder(const std::string& path);

std::string getCurrentFolder();
bool setCurrentFolder(const std::string& path);

// The absolute form of a path with "/" separators, "." and ".." taken out, made
// against the current folder; the disk is not consulted. False for an empty path.
bool getFullPath(const std::string& path, std::string& fullPath);

// Forgets every cached folder scan.
void clearPathCache();

// 100-ns units since 1601-01-01 of a time in seconds and nanoseconds since 1970.
uint64_t toFileTime(int64_t seconds, int64_t nanoseconds);

}  // namespace orka::platform
