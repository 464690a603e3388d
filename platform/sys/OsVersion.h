#pragma once
// The operating-system version query: platform id and version numbers in the
// form the engine's adapter workarounds test. This system answers as a
// current NT-family system, so no workaround meant for the 9x family applies.
#include <cstdint>

namespace orka::sys {

constexpr uint32_t c_platformWin32s = 0;
constexpr uint32_t c_platformWindows9x = 1;
constexpr uint32_t c_platformNT = 2;

struct OsVersion {
  uint32_t platformId = c_platformNT;
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
};

OsVersion getOsVersion();

// Windows 98 or Me: the 9x platform above version 4.0.
inline bool isWindows98OrMe(const OsVersion& v) {
  return v.platformId == c_platformWindows9x &&
         (v.majorVersion > 4 || (v.majorVersion == 4 && v.minorVersion > 0));
}

}  // namespace orka::sys
