#pragma once
// The user's own folders and the permission changes that settings copies need.
#include <string>

namespace orka::platform {

// The user's documents folder: XDG_DOCUMENTS_DIR when set, else HOME; "" when
// neither is set. Never created here.
std::string documentsFolder();

// Gives the owner read and write (and search on a folder, which read and
// write alone would lock); false when the path cannot be changed.
bool makeOwnerWritable(const std::string& path);

// Owner read and write only (0600), for files that hold passwords.
bool makeOwnerOnly(const std::string& path);

}  // namespace orka::platform
