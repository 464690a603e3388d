// The level rotation: the map list, the current level and the files that
// carry the rotation and the bans across the restarts between levels.
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/ExitStatus.h"
#include "app/SettingsHosts.h"
#include "app/SettingsScript.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/IBase.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"

namespace orka::ks {

namespace {

using namespace tes2;

bool refuseLevelName(const std::string& name, bool allowEmpty = false) {
  if (isPlainLevelName(name) || (allowEmpty && name.empty())) return false;
  ORKA_LOG_AT(DTWarning, __FILE__, __LINE__, "") << "Refused level name \"" << name << "\": not a plain level name";
  return true;
}

// A ban entry is an address with an optional port.
bool isPlainAddress(const std::string& address) {
  if (address.empty()) return false;
  for (char c : address)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != ':' && c != '-') return false;
  return true;
}

world::IGameServer* gameServer() {
  return world::g_game ? queryAs<world::IGameServer>(world::g_game, world::IID_IGameServer) : nullptr;
}

const char* playModeLevelName(int32_t mode) {
  static const char* const names[] = {"ctf", "conquest", "tdm", "coop", "objectivemode"};
  return mode >= 1 && mode <= 5 ? names[mode - 1] : "";
}

bool equalNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The game-mode script a level holds for each play mode it supports.
const char* playModeScript(int32_t mode) {
  static const char* const scripts[] = {"ctf.con", "conquest.con", "tdm.con", "coop.con", "ObjectiveMode.con"};
  return mode >= 1 && mode <= 5 ? scripts[mode - 1] : "";
}

}  // namespace

std::string Setup::getNextLevelName(bool wrap) const {
  for (size_t i = 0; i < mapList.size(); ++i) {
    if (mapList[i] != currentLevelName) continue;
    if (i + 1 < mapList.size()) return mapList[i + 1];
    break;
  }
  return wrap && !mapList.empty() ? mapList.front() : std::string();
}

void Setup::setCurrentLevel(std::string name) {
  if (!commandLineLevel.empty()) name = commandLineLevel;
  if (refuseLevelName(name, true)) return;
  currentLevelName = name;
  gameLevelPath = "kestal/levels/" + name + "/";
}

std::string Setup::levelArchivePath(const std::string& name) const {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return "";
  const std::vector<std::string> roots = modPaths.empty() ? std::vector<std::string>{modPath} : modPaths;
  for (std::string root : roots) {
    while (!root.empty() && root.back() == '/') root.pop_back();
    const std::string archive = root + "/Archives/Kestal/Levels/" + name + ".tsa";
    io::IStream* stream = files->open(archive, io::FCOpenExisting, io::FARead, 0);
    if (!stream) continue;
    stream->release();
    return archive;
  }
  return "";
}

std::string Setup::levelLoadFailure(const std::string& name) const {
  io::IFileManager* files = io::g_fileManager;
  if (name.empty() || !files) return "";
  const std::string init = "kestal/levels/" + name + "/Init.con";
  if (files->exists(init)) return "";
  const std::string archive = levelArchivePath(name);
  if (!archive.empty()) return "\"" + init + "\" is not in its archive \"" + archive + "\" (damaged or cut short)";
  // A dedicated server would serve nothing; a hosted game plays on what the
  // other archives and folders hold.
  if (!dedicated) return "";
  return "the mod has no level archive \"Kestal/Levels/" + name + ".tsa\" and no \"" + init + "\"";
}

std::string Setup::damagedModArchive() const {
  const auto* manager = dynamic_cast<const io::FileManager*>(io::g_fileManager.get());
  if (!manager) return "";
  for (const std::string& path : manager->damagedArchives()) {
    // A level's own archive is its level's failure, told by name.
    if (toLowerCopy(path).find("/archives/kestal/levels/") != std::string::npos) continue;
    return path;
  }
  return "";
}

bool Setup::pickLoadableLevel() {
  // The mod's templates, scripts and meshes serve every level: a dedicated
  // server without them would serve a level of nothing.
  if (const std::string archive = dedicated ? damagedModArchive() : ""; !archive.empty()) {
    serverNotStarted(c_exitLevelNotLoaded, "level " + currentLevelName + " cannot be loaded: the mod's archive \"" +
                                               archive + "\" is damaged or cut short");
    return false;
  }
  std::set<std::string> tried;
  // The command line's level is the operator's own choice: played or nothing.
  while (tried.insert(currentLevelName).second) {
    const std::string why = levelLoadFailure(currentLevelName);
    if (why.empty()) return true;
    const std::string failure = "level " + currentLevelName + " cannot be loaded: " + why;
    const std::string next = commandLineLevel.empty() ? getNextLevelName(true) : currentLevelName;
    if (tried.size() == 1 && tried.count(next)) {
      serverNotStarted(c_exitLevelNotLoaded, failure);
      return false;
    }
    ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Skipped level " << currentLevelName << " of the map list: " << why;
    currentLevelName = next;
    gameLevelPath = "kestal/levels/" + next + "/";
  }
  serverNotStarted(c_exitLevelNotLoaded, "no level of the map list can be loaded");
  return false;
}

void Setup::saveMapList(std::string name) {
  std::string text;
  for (const std::string& level : mapList) text += "game.addLevel " + level + "\n";
  text += "game.setCurrentLevel " + (name.empty() ? getNextLevelName(true) : name) + "\n";
  writeSettingsFile(getWritableSettingsFile(mapListFile()), text);
}

std::string Setup::mapListFile() const {
  const std::string_view profiles = "Profiles/";
  const size_t folder = serverSettingsFile.rfind('/');
  if (serverSettingsFile.rfind(profiles, 0) != 0 || folder == std::string::npos) return "Settings/maplist.con";
  return "Settings/" + serverSettingsFile.substr(0, folder + 1) + "maplist.con";
}

bool Setup::setNextLevel(std::string name) {
  if (refuseLevelName(name)) return false;
  if (levelArchivePath(name).empty()) return false;
  saveMapList(name);
  return true;
}

bool Setup::runLevel(const std::string& name) {
  if (!world::g_game) return false;
  if (refuseLevelName(name)) return false;
  const int32_t playMode = world::g_game->getGamePlayMode();
  std::string mode = playModeLevelName(playMode);
  bool supported = false;
  MenuLevel entry;
  if (levelList) {
    if (!levelList->findLevel(name, entry)) return false;
    for (const std::string& each : entry.modes) supported = supported || (!mode.empty() && equalNoCase(each, mode));
  } else if (io::IFileManager* files = io::g_fileManager) {
    // Without the front end's list (a dedicated server) the level's own archive tells.
    supported = !mode.empty() && files->exists("kestal/levels/" + name + "/" + playModeScript(playMode));
  }
  if (!supported) return false;
  if (!setNextLevel(name)) return false;
  if (world::IGameServer* server = gameServer()) server->endRound();
  return true;
}

void Setup::restartServer() {
  setNextLevel(currentLevelName);
  if (world::IGameServer* server = gameServer()) server->endRound();
}

void Setup::runNextLevel() {
  if (world::IGameServer* server = gameServer()) server->endRound();
}

void Setup::saveBanList() {
  world::IGameServer* server = gameServer();
  if (!server) return;
  std::vector<std::string> bans;
  if (!server->getBannedAddresses(bans)) return;
  std::string text;
  for (const std::string& address : bans) {
    if (!isPlainAddress(address)) {
      ORKA_LOG_AT(DTWarning, __FILE__, __LINE__, "") << "Ban entry not written, not an address: " << address;
      continue;
    }
    text += "admin.addAddressToBanList " + address + "\n";
  }
  writeSettingsFile(getWritableSettingsFile("Settings/banlist.con"), text);
}

void Setup::printConsole(const std::string& text) {
  if (io::OldConsole* console = io::getMainConsole()) console->print(text);
}

}  // namespace orka::ks
