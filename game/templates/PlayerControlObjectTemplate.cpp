#include "game/templates/PlayerControlObjectTemplate.h"

#include "engine/world/ScriptText.h"
#include "game/templates/EnumNames.h"
#include "game/templates/ScriptLines.h"

namespace orka::ks {

using tes2::world::scriptNumber;
using tes2::world::scriptVector;

namespace {

// A value without a name goes out as its number: an empty value would not
// read back, while the readers turn the unknown word into the same fallback.
std::string nameOrNumber(const EnumNames& names, int32_t value) {
  const char* name = enumName(names, value);
  return *name ? std::string(name) : std::to_string(value);
}

std::string submarineValues(const SubmarineData& s) {
  return scriptNumber(s.oxygenUsageRate) + " " + scriptNumber(s.oxygenFillRate) + " " +
         scriptNumber(s.oxygenDamageRate) + " " + scriptNumber(s.periscopeMinDepth) + " " +
         scriptNumber(s.periscopeMaxDepth) + " " + scriptNumber(s.maxDepth) + " " +
         scriptNumber(s.maxDepthDamageRate);
}

}  // namespace

tes2::IBase* PlayerControlObjectTemplate::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IPlayerControlObjectTemplate) return static_cast<IPlayerControlObjectTemplate*>(this);
  return BundleTemplate::queryInterface(iid);
}

tes2::world::IObjectTemplate* PlayerControlObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_PlayerControlObjectTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

bool PlayerControlObjectTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  // The console's "set" rule leads the line back to pcoId.
  if (m_pcoId != -1) lines.integer("setPcoId", m_pcoId);
  for (int32_t id : m_pcoPosIds) lines.integer("addPcoPosId", id);
  lines.flag("artPos", m_artPos);
  lines.flag("subPos", m_subPos);
  lines.flag("sonarPos", m_sonarPos);
  lines.line("setSoldierExitLocation", scriptVector(m_exitPosition) + " " + scriptVector(m_exitRotation));
  lines.integer("GUIIndex", m_guiIndex);
  lines.line("setVehicleCategory", nameOrNumber(c_vehicleCategoryNames, m_vehicleCategory));
  lines.line("setVehicleType", nameOrNumber(c_vehicleTypeNames, m_vehicleType));
  if (m_submarine.maxDepth != -1.0f) {
    const std::string values = submarineValues(m_submarine);
    text += "rem *** " + values + "\n";
    lines.line("submarineData", values);
  }
  lines.line("disableSpawnPointsOnEnter", disableSpawnPointsOnEnter ? "1" : "0");
  lines.flag("DestroyOnExit", destroyOnExit);
  if (cameraDelayTime > 0.0f) lines.number("cameraDelayTime", cameraDelayTime);
  lines.numberUnless("cameraDelayDistance", cameraDelayDistance, 0.0f);
  if (m_vehicleCameraShake != CstNoShake)
    lines.line("vehicleCameraShake", nameOrNumber(c_cameraShakeNames, m_vehicleCameraShake));
  lines.numberUnless("vehicleFov", m_vehicleFov, 0.0f);
  if (forwardMod > 0.0f) lines.number("forwardMod", forwardMod);
  return writeAll(out, text);
}

}  // namespace orka::ks
