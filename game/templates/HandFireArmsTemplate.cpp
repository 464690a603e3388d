#include "game/templates/HandFireArmsTemplate.h"

#include "engine/world/ScriptText.h"
#include "game/templates/ScriptLines.h"

namespace orka::ks {

using tes2::world::scriptNumber;

namespace {

// The values in command argument order: the maximum (kept last) first.
template <size_t N>
std::string maximumFirst(const std::array<float, N>& stored) {
  std::string text = scriptNumber(stored[N - 1]);
  for (size_t i = 0; i + 1 < N; ++i) text += " " + scriptNumber(stored[i]);
  return text;
}

}  // namespace

HandFireArmsTemplate::HandFireArmsTemplate() {
  delayToUse = 0.5f;
  setFlags(0x2, 0);  // create not in grid: the soldier carries it
}

tes2::IBase* HandFireArmsTemplate::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IItemTemplate) return static_cast<IItemTemplate*>(this);
  return FireArmsTemplate::queryInterface(iid);
}

tes2::world::IObjectTemplate* HandFireArmsTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_HandFireArmsTemplate ? this : FireArmsTemplate::queryTemplateInterface(family);
}

bool HandFireArmsTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!FireArmsTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  if (m_itemType != -1) lines.integer("itemType", m_itemType);
  if (m_itemIndex != -1) lines.integer("itemIndex", m_itemIndex);
  lines.line("setTurnDev", maximumFirst(turnDeviation));
  lines.line("setSpeedDev", maximumFirst(speedDeviation));
  lines.line("setMiscDev", maximumFirst(miscDeviation));
  lines.line("setDevMod", scriptNumber(stanceModifiers[0]) + " " + scriptNumber(stanceModifiers[1]) + " " +
                              scriptNumber(stanceModifiers[2]));
  return writeAll(out, text);
}

}  // namespace orka::ks
