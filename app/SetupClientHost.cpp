#include "app/SetupClientHost.h"

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/effects/EffectServices.h"

namespace orka::ks {

SetupClientHost::SetupClientHost(Setup& setup) : m_setup(setup) {
  g_clientCommandHost = this;
  g_soundCommandHost = &setup.sound;
}

SetupClientHost::~SetupClientHost() {
  if (g_clientCommandHost == this) g_clientCommandHost = nullptr;
  if (g_soundCommandHost == &m_setup.sound) g_soundCommandHost = nullptr;
}

bool& SetupClientHost::clientSwitch(ClientSwitch which) {
  switch (which) {
    case ClientSwitch::DoNotDisplayErrorWindow:
      return m_setup.doNotDisplayErrorWindow;
    case ClientSwitch::DebugCallbackDisabled:
      return m_setup.debugCallbackDisabled;
    case ClientSwitch::UseHud:
      return m_setup.useHud;
    case ClientSwitch::AiPathfindingDebuggingActive:
      return m_setup.aiPathfindingDebuggingActive;
    case ClientSwitch::AiSensingDebuggingActive:
      return m_setup.aiSensingDebuggingActive;
    case ClientSwitch::MouseLook:
      break;
  }
  return m_setup.mouseLook;
}

std::string& SetupClientHost::menuName(MenuName which) {
  switch (which) {
    case MenuName::Main:
      return m_setup.menuMain;
    case MenuName::InGame:
      return m_setup.menuInGame;
    case MenuName::Map:
      break;
  }
  return m_setup.menuMap;
}

// The emitters read the effects' own scale: the console's value is that one.
float& SetupClientHost::intensityScale() { return tes2::effects::intensityScale(); }
int32_t& SetupClientHost::gamePlayMode() { return m_setup.gamePlayMode; }
bool SetupClientHost::hasLocalPlayers() { return !m_setup.localPlayerIds.empty(); }
float SetupClientHost::getViewDistance() { return m_setup.getViewDistance(); }
void SetupClientHost::setViewDistance(float distance) { m_setup.setViewDistance(distance); }
void SetupClientHost::setWorldBorderFog(bool on) { m_setup.setWorldBorderFog(on); }
bool SetupClientHost::getWorldBorderFog() { return m_setup.getWorldBorderFog(); }
void SetupClientHost::createBillboards() { m_setup.createBillboards(); }
void SetupClientHost::addLanguageRunTimeDirectory(const std::string& folder) {
  m_setup.addLanguageRunTimeDirectory(folder);
}
void SetupClientHost::setNameTagDistance(float distance, float scope) { m_setup.setNameTagDistance(distance, scope); }
void SetupClientHost::setBeforeSpawnCameraPosition(int32_t team, const tes2::Vec3& position) {
  m_setup.setBeforeSpawnCameraPosition(team, position);
}
void SetupClientHost::debugShowFullSoldier(bool show) { m_setup.debugShowFullSoldier(show); }
void SetupClientHost::debugAddWeaponToSoldier(const std::string& templateName) {
  m_setup.debugAddWeaponToSoldier(templateName);
}
void SetupClientHost::debugShowAllVehicleNameTags(bool show) { m_setup.debugShowAllVehicleNameTags(show); }

// The frame hands the line to the network console.
void SetupClientHost::setRemoteConsoleCurrentLine(const std::string& text) {
  m_setup.remoteConsoleCurrentLine = text;
  m_setup.remoteConsoleLinePending = true;
}

void SetupClientHost::setToolActive(const std::string& name, bool active) { toolHandler().setToolActive(name, active); }
void SetupClientHost::unactivateAllTools() { toolHandler().unactivateAllTools(); }

}  // namespace orka::ks
