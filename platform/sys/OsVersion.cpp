#include "platform/sys/OsVersion.h"

namespace orka::sys {

OsVersion getOsVersion() {
  // Reported as an NT 5.1 system; the kernel's own version has no meaning here.
  OsVersion v;
  v.platformId = c_platformNT;
  v.majorVersion = 5;
  v.minorVersion = 1;
  return v;
}

}  // namespace orka::sys
