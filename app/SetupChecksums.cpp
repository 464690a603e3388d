// Accepted content checksums, the checksum line of a checksum run, the batch
// of checksum runs, the server's game-play mode and the regional content.
#include <cctype>
#include <string>
#include <vector>

#include "app/ContentCrcList.h"
#include "app/SettingsHosts.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"

namespace orka::ks {

namespace {

using namespace tes2;

// The whole stream; the stream is released.
std::string readAll(io::IStream* stream) {
  std::string text;
  char buffer[4096];
  for (uint32_t n; (n = stream->read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  stream->release();
  return text;
}

// Batch lines are run by a shell: names there are single plain words.
bool isPlainWord(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

// A server without the menu (dedicated) has no menu-chosen mod: its lists are the running mod's.
std::string Setup::contentCrcModName() {
  std::string mod = getActiveModName();
  return mod.empty() ? activeMod.name : mod;
}

void Setup::loadContentCrcLists() {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return;
  const std::vector<std::string> roots = modPaths.empty() ? std::vector<std::string>{modPath} : modPaths;
  for (const std::string& root : roots) {
    io::IStream* stream = files->open(root + "contentCrc32.con", io::FCOpenExisting, io::FARead, 0);
    if (!stream) {
      ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "No contentCrc32.con file for mod " << root;
      continue;
    }
    readContentCrcList(readAll(stream), contentCrcs);
  }
}

std::vector<uint32_t> Setup::getContentCrcs() {
  auto it = contentCrcs.find(contentCrcKey(contentCrcModName(), currentLevelName, contentCrcModeName(gamePlayMode)));
  return it == contentCrcs.end() ? std::vector<uint32_t>() : it->second;
}

void Setup::writeContentCrcLine(uint32_t checksum) {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return;
  const std::string mod = contentCrcModName();
  io::IStream* stream = files->open("mods/" + mod + "/contentCrc32.con", io::FCOpenAlways, io::FAWrite, 0);
  if (!stream) return;
  stream->seek(io::SOEnd, 0);
  std::string line = "game.addContentCrc32 " + mod + " " + currentLevelName + " " +
                     contentCrcModeName(gamePlayMode) + " " + std::to_string(checksum) + "\n";
  stream->write(line.data(), static_cast<uint32_t>(line.size()));
  stream->release();
  quitRequested = true;
  quitWhenDone = true;
}

void Setup::writeMapListForCrcContent() {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return;
  // Emptied first, so no tail of a longer earlier batch remains.
  io::IStream* stream = files->open("mapListForCrcContent.bat", io::FCCreateAlways, io::FAWrite, 0);
  if (!stream) return;
  std::string text;
  if (levelList) {
    for (const MenuLevel& level : levelList->levels()) {
      for (const std::string& mode : level.modes) {
        if (!isPlainWord(level.name) || !isPlainWord(mode) || !isPlainWord(level.mod)) {
          ORKA_LOG_AT(DTWarning, __FILE__, __LINE__, "")
              << "Checksum run not written for level \"" << level.name << "\" (" << mode << ", " << level.mod
              << "): not a plain word";
          continue;
        }
        text += "Kestal +getContentCRC 1 +hostServer 1 +restart 1 +level " + level.name + " +gamePlayMode " + mode +
                " +game " + level.mod + "\n";
      }
    }
  }
  if (!text.empty()) stream->write(text.data(), static_cast<uint32_t>(text.size()));
  stream->release();
  quitRequested = true;
}

void Setup::setServerGamePlayMode(int32_t mode) {
  if (commandLineGamePlayMode != 6) mode = commandLineGamePlayMode;
  else if (mode == 5) mode = 2;
  serverSettings.gamePlayMode = mode;
  gamePlayMode = mode;
}

void Setup::restoreRegionalContent() {
  std::string output;
  io::getMainConsole()->executeText("ObjectTemplate.active Em_blood02\nObjectTemplate.showInFirstPerson 1\n", output,
                                    false, false, false, true, true);
}

}  // namespace orka::ks
