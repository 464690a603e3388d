#include "app/SetupMatchmaking.h"

#include "app/CpuInfo.h"
#include "app/Setup.h"
#include "engine/rend/AppServices.h"

namespace orka::ks {

const ServerSettings& SetupMatchmaking::getServerSettings() { return m_setup.getServerSettings(); }
std::string SetupMatchmaking::getModId() { return m_setup.getModId(); }
std::string SetupMatchmaking::getActiveModName() { return m_setup.getActiveModName(); }
std::string SetupMatchmaking::getCurrentLevelName() { return m_setup.getCurrentLevelName(); }
std::string SetupMatchmaking::getLanguageName() { return m_setup.getLanguageName(); }
bool SetupMatchmaking::hasDisplay() { return m_setup.displayActive && !m_setup.dedicated && !tes2::gNoDisplay; }
float SetupMatchmaking::getAverageFps() { return m_setup.getAverageFps(); }
int32_t SetupMatchmaking::getCpuSpeedMhz() { return static_cast<int32_t>(cpuInfo().mhz); }
std::string SetupMatchmaking::getServerInfoPicture(const std::string& modId) {
  return m_setup.getServerInfoPicture(modId);
}
bool SetupMatchmaking::hasMod(const std::string& modId, const std::string& mapModName) {
  return m_setup.isModAvailable(modId, mapModName);
}

}  // namespace orka::ks
