#pragma once
// The desktop mode a crashed full-screen run left in "cache/orgDisplayMode.dat":
// read back at a full-screen start, dropped at a windowed one.
#include "platform/sys/DisplayMode.h"

namespace orka::tes2::io {
class IFileSystem;
}

namespace orka::ks {

inline constexpr const char* c_displayModeFile = "cache/orgDisplayMode.dat";

// Full screen: reads the record (a short file is logged and ignored) and keeps
// it as the mode to return to; either way the file is deleted. A missing file
// changes nothing.
void restoreSavedDisplayMode(tes2::io::IFileSystem& files, bool fullScreen);
// Whether the record was read back, and the record itself.
bool displayModeRestored();
const platform::DisplayModeRecord& savedDisplayMode();

}  // namespace orka::ks
