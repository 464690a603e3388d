// Settings files and profiles: every settings file is read and written
// through two resolvers that fall back to a copy of the settings tree under
// the user's documents folder when the game's folder cannot be written.
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameDisplay.h"
#include "app/SettingsHosts.h"
#include "app/SettingsScript.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/PathSafety.h"
#include "platform/sys/UserFolders.h"

namespace orka::ks {

namespace {

using namespace tes2;

const char* const c_pointerFiles[] = {"Controls.con", "Profile.con", "Video.con", "Sound.con", "GeneralOptions.con"};
const char* const c_controlFiles[] = {"Air.con", "Land.con", "Common.con", "Infantry.con"};
const char* const c_profiles[] = {"Default", "Custom"};
// A complete profile: "Controls", its four files and the five files beside it.
constexpr size_t c_completeProfileEntries = 10;

// Opens for writing as an existing file or, failing that, as a new one
// (missing folders are made); the stream is closed at once.
bool isWritable(const std::string& path) {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return false;
  io::IStream* stream = files->open(path, io::FCOpenExisting, io::FAWrite, 0);
  if (!stream) stream = files->open(path, io::FCCreateAlways, io::FAWrite, 0);
  if (!stream) return false;
  stream->release();
  return true;
}

bool exists(const std::string& path) { return io::g_fileManager && io::g_fileManager->exists(path); }

void makeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directory(path, ec);
}

// Copies a preset only where the player has no file of his own.
void copyMissing(const std::string& from, const std::string& to) {
  if (!io::g_fileManager || exists(to)) return;
  if (io::g_fileManager->copyFile(from, to, true)) platform::makeOwnerWritable(to);
}

}  // namespace

// The control files end by running the player's own "User.con": a profile
// without one gets the preset's empty file, so the run finds it and no error
// is listed; a player's own file is never replaced.
static void copyUserControls(const std::string& source, const std::string& target) {
  copyMissing(source + "Controls/User.con", target + "Controls/User.con");
}

void copyProfilePreset(const std::string& source, const std::string& target, int32_t quality) {
  for (const char* name : c_controlFiles) copyMissing(source + "Controls/" + name, target + "Controls/" + name);
  copyUserControls(source, target);
  static const char* const levels[] = {"Low", "Medium", "High"};
  if (quality >= 1 && quality <= 3) {
    std::string level = levels[quality - 1];
    copyMissing(source + "Video" + level + ".con", target + "Video.con");
    copyMissing(source + "Video" + level + ".con", target + "VideoCustom.con");
    copyMissing(source + "Sound" + level + ".con", target + "Sound.con");
    copyMissing(source + "GeneralOptions" + level + ".con", target + "GeneralOptions.con");
  }
  copyMissing(source + "SinglePlayerSettings.con", target + "SinglePlayerSettings.con");
}

std::string Setup::getDocumentsFolder() const { return platform::documentsFolder(); }

std::string Setup::getReadableSettingsFile(std::string name) {
  std::string documents = getDocumentsFolder();
  if (!documents.empty()) {
    std::string candidate = documents + "/Fraymark/" + "/" + settingsPath + name;
    if (exists(candidate)) return candidate;
  }
  return settingsPath + name;
}

std::string Setup::getWritableSettingsFile(std::string name) {
  std::string documents = getDocumentsFolder();
  // A copy in the documents folder is what every read finds: writing beside
  // it into the game's folder would lose the change (a map list that never
  // advances).
  if (!documents.empty()) {
    std::string copy = documents + "/Fraymark/" + "/" + settingsPath + name;
    if (exists(copy)) return copy;
  }
  if (isWritable(settingsPath + name)) return settingsPath + name;
  if (documents.empty()) return settingsPath + name;
  return documents + "/Fraymark/" + "/" + settingsPath + name;
}

std::string Setup::findWritableSettingsFolder() {
  std::string probe = settingsPath + "Settings/TempFileName";
  if (isWritable(probe)) {
    io::g_fileManager->deleteFile(probe);
    return settingsPath;
  }
  // Without a documents folder the copy would land at the root of the disk.
  std::string documents = getDocumentsFolder();
  if (documents.empty()) return settingsPath;
  return documents + "/Fraymark/" + "/" + settingsPath + "/";
}

bool Setup::setSettingsPath(const std::string& path) {
  if (path.empty() || !io::isConfinedRelativePath(path)) {
    ORKA_LOG_AT(DTWarning, __FILE__, __LINE__, "")
        << "Settings path \"" << path << "\" refused: it must be a folder inside the game's tree";
    return false;
  }
  settingsPath = path;
  if (settingsPath.back() != '/' && settingsPath.back() != '\\') settingsPath += '/';
  return true;
}

void Setup::makeFilesWritable(const std::string& folder) {
  if (!io::g_fileManager) return;
  std::vector<io::FileInfo> items;
  io::g_fileManager->listDirectory(folder, false, items);
  for (const io::FileInfo& item : items)
    if (!item.isDirectory) platform::makeOwnerWritable(folder + item.name);
}

void Setup::prepareSettingsFiles() {
  if (!io::g_fileManager) return;
  const std::string source = settingsPath;
  std::string base = source;
  makeFolder(source + "Settings/Profiles");
  std::string probe = source + "Settings/TempFileName";
  std::string documents = getDocumentsFolder();
  if (isWritable(probe)) {
    io::g_fileManager->deleteFile(probe);
  } else if (!documents.empty()) {
    base = documents + "/Fraymark/" + source;
    std::error_code ec;
    std::filesystem::create_directories(base + "/Settings", ec);
  }
  const std::string profiles = base + "Settings/Profiles";
  makeFolder(profiles);

  int32_t quality = displayActive && display ? display->qualityClass : 1;
  for (const char* profile : c_profiles) {
    std::string folder = profiles + "/" + profile + "/";
    std::vector<io::FileInfo> items;
    io::g_fileManager->listDirectory(folder, true, items);
    if (items.size() >= c_completeProfileEntries) {
      copyUserControls(source + "Settings/Default/", folder);
      continue;
    }
    makeFolder(folder);
    makeFolder(folder + "Controls");
    platform::makeOwnerWritable(folder);
    platform::makeOwnerWritable(folder + "Controls");
    copyProfilePreset(source + "Settings/Default/", folder, quality);
  }

  // Looked for where they are read from, so a player's own choice survives.
  for (const char* name : c_pointerFiles)
    copyMissing(source + "Settings/Default/" + name, base + "Settings/" + name);
}

bool Setup::setupSettingsFolders() {
  prepareSettingsFiles();
  runSettingsScripts();
  return true;
}

void Setup::runSettingsScripts() {
  makeFilesWritable(getReadableSettingsFile("Settings/"));
  makeFilesWritable(getReadableSettingsFile("Settings/Restart/"));
  runSettingsScript(getReadableSettingsFile("Settings/Default.con"));
  runSettingsScript(getReadableSettingsFile("Settings/Profile.con"));
  if (settingsPages) {
    settingsPages->setMusicNames({menuMusicFilename, loadMusicFilename, winMusicFilename, loseMusicFilename,
                                  campaignLoseMusicFilename, debriefingMusicFilename});
    settingsPages->loadGeneralOptions();
    settingsPages->applyChatListSizes();
    settingsPages->loadSoundOptions();
    settingsPages->loadVideoOptions();
    settingsPages->loadControls();
    if (!playerName.empty()) settingsPages->setPlayerName(playerName);
    settingsPages->updateMenu();
    settingsPages->selectControlMap("defaultGameControlMap");
  } else if (dedicated) {
    // No controls page loads the bindings of a dedicated server: its
    // operator's keys (the console's among them) are the common defaults.
    runSettingsScript(getReadableSettingsFile("Settings/Default/Controls/Common.con"));
    if (inputSampler) inputSampler->setGameControlMap("defaultGameControlMap");
  }
}

}  // namespace orka::ks
