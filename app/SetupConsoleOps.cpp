// The application's operations behind the game, renderer and console
// commands: view distance, billboards, name tags, welcome lines, the debug
// soldier commands and the small accessors other parts call.
#include "app/Setup.h"

namespace orka::ks {

using tes2::Vec3;

void Setup::setViewDistance(float) {}
void Setup::setWorldBorderFog(bool) {}
bool Setup::getWorldBorderFog() const { return false; }
void Setup::createBillboards() {}
void Setup::setBeforeSpawnCameraPosition(int32_t, const Vec3&) {}
Vec3 Setup::getBeforeSpawnCameraPosition(int32_t) { return {}; }
void Setup::setNameTagDistance(float, float) {}
void Setup::applyNameTagLimits() {}
void Setup::setConsoleShown(bool) {}
bool Setup::isConsoleShown() const { return false; }
bool Setup::getProcessMemoryInfo(uint32_t&, uint32_t&, uint32_t&, uint32_t&, uint32_t&) const { return false; }
void Setup::onConsoleQuit() {}
float Setup::getDisplayAspect(int32_t) const { return 0.75f; }
void Setup::setEnvironmentMapping(bool) {}
void Setup::setServerWelcomeMessage(int32_t, const std::string&) {}
std::string Setup::getServerWelcomeMessage(int32_t) const { return {}; }
void Setup::setServerMaxAllowedConnectionType(int32_t) {}
int32_t Setup::getServerMaxAllowedConnectionType() const { return 0; }
void Setup::setAllowAllRefreshRates(bool) {}
bool Setup::getAllowAllRefreshRates() const { return false; }
void Setup::setGameMode(KsGameMode) {}
KsGameMode Setup::getGameMode() const { return gameMode; }
void Setup::debugShowFullSoldier(bool) {}
void Setup::debugAddWeaponToSoldier(const std::string&) {}
void Setup::debugShowAllVehicleNameTags(bool) {}

}  // namespace orka::ks
