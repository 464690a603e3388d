#include "app/ExpansionMods.h"

#include "app/Setup.h"
#include "engine/core/StringUtil.h"
#include "engine/world/IGame.h"

namespace orka::ks {

namespace {

using tes2::equalsNoCase;

bool isExpansion(const std::string& name) { return equalsNoCase(name, "Tellun1") || equalsNoCase(name, "Tellun2"); }

std::string menuActiveMod() { return app() ? app()->getActiveModName() : std::string(); }
std::string currentMod() { return app() ? app()->activeMod.name : std::string(); }

}  // namespace

void modPathToExpansionName(const std::string& modPath, std::string& name) {
  if (equalsNoCase(modPath, "mods/Tellun1/")) name = "Tellun1";
  else if (equalsNoCase(modPath, "mods/Tellun2/")) name = "Tellun2";
}

bool getActiveExpansionName(std::string& name) {
  std::string active = menuActiveMod();
  if (equalsNoCase(active, "Tellun1")) {
    name = "tellun1";
    return true;
  }
  if (equalsNoCase(active, "Tellun2")) {
    name = "tellun2";
    return true;
  }
  name = "kestal";
  return false;
}

bool isActiveExpansionCurrent() {
  std::string active = menuActiveMod();
  std::string current = currentMod();
  return (equalsNoCase(active, "Tellun1") && equalsNoCase(current, "Tellun1")) ||
         (equalsNoCase(active, "Tellun2") && equalsNoCase(current, "Tellun2"));
}

bool isBaseModCompatible(const std::string& modName) {
  return equalsNoCase(modName, "Kestal") && isExpansion(currentMod());
}

bool isJoinableBaseModServer(const std::string& serverMod) {
  if (tes2::world::g_game) return false;
  return isBaseModCompatible(serverMod);
}

std::string modToJoinWith(const std::string& serverMod, const std::string& localMod) {
  return equalsNoCase(serverMod, "kestal") && isExpansion(localMod) ? localMod : serverMod;
}

}  // namespace orka::ks
