#pragma once
// The desktop mode a crashed full-screen run or a restart left in
// "cache/orgDisplayMode.dat": read back at a full-screen start, dropped at a
// windowed one; written by the restart.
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

// Writes the 148-byte record as the whole file (folders made as needed);
// false when it cannot be written.
bool writeSavedDisplayMode(tes2::io::IFileSystem& files, const platform::DisplayModeRecord& mode);

// The system's display modes as the restart and the shutdown use them.
class IDisplayModes {
 public:
  virtual ~IDisplayModes() = default;
  // The mode the system keeps as the desktop's.
  virtual bool getRegistryMode(platform::DisplayModeRecord& mode) = 0;
  virtual bool getCurrentMode(platform::DisplayModeRecord& mode) = 0;
  // Keeps the mode as the desktop's; reset also switches the screen to it.
  virtual bool setRegistryMode(const platform::DisplayModeRecord& mode, bool reset) = 0;
};
// Through platform/window.
IDisplayModes& systemDisplayModes();

}  // namespace orka::ks
