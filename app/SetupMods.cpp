// Mods: the installed-mod list, the archives of a mod, the server-info
// pictures and the intro movies that scripts register.
#include <vector>

#include "app/ContentFolder.h"
#include "app/Setup.h"
#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/ITextureManager.h"

namespace orka::ks {

namespace {

using namespace tes2;

const char* const c_unknownGamePicture = "Menu/serverInfo/unknown_game.tga";

// Each patch archive ("_001") comes before its base, which mounts on the same folder.
const char* const c_modArchives[] = {
    "shaders.tsa",     "objects.tsa",        "animations.tsa", "font.tsa",    "treeMesh.tsa",
    "texture_001.tsa", "texture.tsa",        "sound_001.tsa",  "sound.tsa",   "standardMesh_001.tsa",
    "standardMesh.tsa", "ai.tsa",            "aiMeshes.tsa",   "menu_001.tsa", "Kestal/game.tsa",
};

const char* const c_preloadedTextures[] = {"menu/texture/kits/Icon_assault_axis_selected",
                                           "menu/texture/kits/Icon_medic_axis_selected"};

}  // namespace

// Names come from servers too: only a plain folder name may become a path.
// A '+' or '"' would read as a new option or a quote on the restart line.
bool isPlainModName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ' ' || c == '+' || c == '"' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}


void Setup::addModPath(const std::string& path) {
  if (scanningMods) {
    activeMod.modPaths.push_back(path);
  } else if (!modInitFinished) {
    modPaths.push_back(path);
    localization().loadLexicon(findModFile(path + "lexiconAll.dat"), true, false);
  }
}

bool Setup::loadModList() {
  const ModInfo saved = activeMod;
  io::OldConsole* console = io::getMainConsole();
  io::IFileManager* files = io::g_fileManager;
  scanningMods = true;
  console->enableScriptChecksum(true);
  modList.clear();
  std::vector<io::FileInfo> entries;
  const bool listed = files && files->listDirectory("Mods", false, entries) > 0;
  for (const io::FileInfo& entry : entries) {
    activeMod.clear();
    if (!isPlainModName(entry.name)) continue;
    const std::string script = "Mods/" + entry.name + "/init.con";
    if (!files->exists(script)) continue;
    console->resetScriptChecksum();
    std::string output;
    console->runPath(script, std::vector<std::string>(8), output);
    activeMod.scriptChecksum = console->getScriptChecksum();
    activeMod.name = entry.name;
    activeMod.serverInfoPicture = getServerInfoPicture(entry.name);
    if (activeMod.serverInfoPicture == c_unknownGamePicture) activeMod.serverInfoPicture.clear();
    modList.push_back(activeMod);
  }
  activeMod = saved;
  scanningMods = false;
  console->enableScriptChecksum(false);
  return listed;
}

void Setup::mountArchives(const std::string& modName) {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return;
  files->unmountAll();
  for (const std::string& root : modRoots(modName))
    for (const char* archive : c_modArchives) files->mountArchive(root + "Archives/", archive);
  io::getMainConsole()->setScriptChecksum(modRecord(modName).scriptChecksum);

  for (const std::string& root : modRoots(activeMod.name)) {
    files->mountArchive(root + "Archives/", "menu.tsa");
    files->mountArchiveDirectory(root + "Archives/", "Kestal/Levels/");
  }

  if (ITextureManager* textures = gTextureManager) {
    const bool recording = textures->setPreCacheRecording(false);
    for (const char* name : c_preloadedTextures)
      if (ITexture* texture = textures->getTexture(name)) texture->release();
    textures->setPreCacheRecording(recording);
  }
}

// An unknown name stands for the current mod: its installed record holds its
// roots and checksum; without one, the roots its init named at start.
const ModInfo& Setup::modRecord(const std::string& modName) {
  const ModInfo& record = findModInfo(modName);
  return &record == &activeMod ? findModInfo(activeMod.name) : record;
}

const std::vector<std::string>& Setup::modRoots(const std::string& modName) {
  const ModInfo& record = modRecord(modName);
  return &record == &activeMod && record.modPaths.empty() ? modPaths : record.modPaths;
}

ModInfo& Setup::findModInfo(const std::string& modName) {
  for (ModInfo& mod : modList)
    if (equalsNoCase(mod.name, modName)) return mod;
  return activeMod;
}

std::string Setup::getServerInfoPicture(const std::string& modName) {
  io::IFileManager* files = io::g_fileManager;
  if (files && isPlainModName(modName)) {
    for (const char* file : {"/serverInfo.dds", "/serverInfo.tga"}) {
      std::string path = "Mods/" + modName + file;
      if (files->exists(path)) return "../../" + path;
    }
  }
  // The first registration for a mod wins.
  for (const ServerInfoIcon& icon : modServerInfoIcons)
    if (equalsNoCase(icon.modName, modName)) return icon.picturePath;
  if (modName.empty() || equalsNoCase(modName, "(NONE)") || equalsNoCase(modName, "Kestal")) return "";
  for (const ModInfo& mod : modList)
    if (equalsNoCase(mod.name, modName)) return "";
  return c_unknownGamePicture;
}

bool Setup::isModAvailable(const std::string& modName, const std::string& otherName) {
  if (activeMod.name == modName || activeMod.name == otherName) return true;
  if (modName.empty() || otherName.empty() || modName == "(NONE)" || otherName == "(NONE)") return true;
  for (const ModInfo& mod : modList)
    if (equalsNoCase(mod.name, modName)) return true;
  return false;
}

bool Setup::isModInstalled(const std::string&) { return true; }

void Setup::addModServerInfoIcon(const std::string& modName, const std::string& iconPath) {
  modServerInfoIcons.push_back({modName, iconPath});
}

void Setup::setIntroMoviePath(const std::string& name, const std::string& path) { introMoviePath.emplace(name, path); }

std::string Setup::getIntroMoviePath(const std::string& name) const {
  auto it = introMoviePath.find(name);
  return it == introMoviePath.end() ? std::string() : it->second;
}

}  // namespace orka::ks
