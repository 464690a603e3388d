#pragma once
// Where an archive is mounted: the one rule that the file manager's mount
// table and an archive's own check of its entries share.
#include <string>

namespace orka::tes2::io {

// The mount directory of an archive named relative to the folder it is
// mounted from: its directory and base name with '/' separators and no
// trailing '/'; a trailing "_digit..." of the file's own name is cut, so a
// patch archive mounts where the archive it patches does.
std::string archiveMountDirectory(const std::string& nameBelowBase);

}  // namespace orka::tes2::io
