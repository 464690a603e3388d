#include "game/templates/FireArmsBundleTemplate.h"

#include <cmath>
#include <limits>

#include "game/templates/ScriptLines.h"

namespace orka::ks {

tes2::world::IObjectTemplate* FireArmsBundleTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_FireArmsBundleTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

int32_t FireArmsBundleTemplate::getNumOfMag() const {
  // INT32_MAX turns into 2^31 as a float; cutting that back is undefined.
  constexpr float c_top = 2147483648.0f;
  if (std::isnan(numOfMag)) return 0;
  if (numOfMag >= c_top) return std::numeric_limits<int32_t>::max();
  if (numOfMag < -c_top) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(numOfMag);
}

bool FireArmsBundleTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  // The count as the command reads it: a float's text ("1e+07") would not
  // read back as an int.
  if (numOfMag != 3.0f) lines.integer("numOfMag", getNumOfMag());
  lines.inputUnless("inputFire", inputFire, 8);
  lines.inputUnless("inputReload", inputReload, 9);
  lines.numberUnless("reloadTime", reloadTime, 1.0f);
  lines.numberUnless("roundOfFire", roundOfFire, 10.0f);
  lines.flag("fireAllAtOnce", fireAllAtOnce);
  return writeAll(out, text);
}

}  // namespace orka::ks
