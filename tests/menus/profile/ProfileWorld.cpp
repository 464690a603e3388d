#include "tests/menus/profile/ProfileWorld.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/IStream.h"
#include "glyx/Data.h"
#include "platform/sys/UserFolders.h"

namespace orka::menus::testing {

namespace {

bool fileExists(const std::string& path) { return tes2::io::g_fileManager->exists(path); }

// Opened for writing as an existing file or as a new one, then closed at once.
bool isWritable(const std::string& path) {
  tes2::io::IFileManager* files = tes2::io::g_fileManager;
  tes2::io::IStream* stream = files->open(path, tes2::io::FCOpenExisting, tes2::io::FAWrite, 0);
  if (!stream) stream = files->open(path, tes2::io::FCCreateAlways, tes2::io::FAWrite, 0);
  if (!stream) return false;
  stream->release();
  return true;
}

std::string unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

// ---- the application ----

std::string SettingsApplication::documentsTree() {
  return platform::documentsFolder() + "/Fraymark/" + "/" + c_settingsPath;
}

std::string SettingsApplication::getReadableSettingsFile(const std::string& name) {
  const std::string candidate = documentsTree() + name;
  if (!platform::documentsFolder().empty() && fileExists(candidate)) return candidate;
  return c_settingsPath + name;
}

std::string SettingsApplication::getWritableSettingsFile(const std::string& name) {
  if (isWritable(c_settingsPath + name) || platform::documentsFolder().empty()) return c_settingsPath + name;
  return documentsTree() + name;
}

std::string SettingsApplication::findWritableSettingsFolder() {
  const std::string probe = std::string(c_settingsPath) + "Settings/TempFileName";
  if (isWritable(probe)) {
    tes2::io::g_fileManager->deleteFile(probe);
    return c_settingsPath;
  }
  if (platform::documentsFolder().empty()) return c_settingsPath;
  return documentsTree() + "/";
}

bool SettingsApplication::runScript(const std::string& path) {
  const auto text = SettingsFiles::readFile(path);
  if (!text) return false;
  scripts.push_back(path);
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("rem", 0) == 0) continue;
    const size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (command == "run") runScript(folder + argument);
    else if (command == "game.setProfile" && frontEnd) frontEnd->selectProfile(unquoted(argument));
    else if (command == "game.setPlayerName" && general) general->setPlayerName(unquoted(argument));
    else commands.push_back(line);
  }
  return true;
}

// ---- texts ----

OptionsTexts testTexts() {
  OptionsTexts texts;
  texts.lookup = [](const std::string& key) -> std::string {
    if (key == "Custom") return "Eigenes";
    if (key == "Default") return "Standard";
    if (key == "DEFAULT_PLAYER_NAME") return "Soldier";
    return key;
  };
  texts.lookupWide = [](const std::string& key) -> std::u16string {
    if (key == "TOOLTIP_ON") return u"Tips on";
    if (key == "TOOLTIP_TURN_OFF") return u"turn them off";
    return std::u16string(key.begin(), key.end());
  };
  return texts;
}

// ---- the world ----

ProfileWorld::ProfileWorld(bool readOnlyGame) : readOnly(readOnlyGame) {
  oldFolder = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const char* home = std::getenv("HOME");
  const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
  hadHome = home != nullptr;
  oldHome = home ? home : "";
  hadDocuments = documents != nullptr;
  oldDocuments = documents ? documents : "";
  std::filesystem::create_directories(dir.at("home"));
  ::setenv("HOME", dir.at("home").c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");

  previousFiles = tes2::io::g_fileManager;
  tes2::io::IFileSystem* disk = new tes2::io::Win32FileSystem();
  if (readOnly) disk = new ReadOnlyGameTree(disk);
  files = new tes2::io::FileManager();
  files->setFileSystem(disk);
  disk->release();
  tes2::io::g_fileManager = files;

  // The installed tree: "Custom" current, two profiles with a player each.
  const std::string tree = "mods/Kestal/Settings/";
  dir.write(tree + "Profile.con", SettingsFiles::profileNameText("Custom"));
  for (SettingsKind kind :
       {SettingsKind::Video, SettingsKind::Sound, SettingsKind::GeneralOptions, SettingsKind::Controls})
    dir.write("mods/Kestal/" + SettingsFiles::pointerFile(kind),
              SettingsFiles::pointerText(kind, "Custom"));
  for (const char* profile : {"Default", "Custom"}) {
    const std::string folder = tree + "Profiles/" + profile + "/";
    dir.write(folder + "GeneralOptions.con",
              std::string("rem *** Generated ***\n\ngame.setPlayerName \"") + profile + " Player\"\n");
    dir.write(folder + "Video.con", "rem video\n");
    dir.write(folder + "Sound.con", "rem sound\n");
    for (const char* controls : {"Common", "Infantry", "Land", "Air"})
      dir.write(folder + "Controls/" + controls + ".con", "rem *** Controlmaps ***\n\n");
  }
  system.init();

  manager = std::make_unique<FrontEndManager>(&factory);
  profiles = std::make_unique<FrontEndProfileHost>(manager.get(), &confirmation);
  application.frontEnd = manager.get();
  application.general = &general();
  menu.hud = &hud;

  ProfilePageLinks profileLinks;
  profileLinks.menu = &menu;
  profileLinks.application = &application;
  profileLinks.generalOptions = &general();
  profileLinks.sound = &sound;
  profileLinks.video = &video;
  profileLinks.controls = &controls;
  profileLinks.campaign = &campaign;
  profileLinks.texts = testTexts();
  profile().setLinks(profileLinks);

  GeneralOptionsLinks generalLinks;
  generalLinks.menu = &menu;
  generalLinks.application = &application;
  generalLinks.game = &game;
  generalLinks.toolTip = &toolTip;
  generalLinks.controls = &controls;
  generalLinks.internetJoin = &join;
  generalLinks.profiles = profiles.get();
  generalLinks.texts = testTexts();
  general().setLinks(generalLinks);

  manager->setSystem(&system);
  manager->registerData();
  manager->registerFunctions();
}

ProfileWorld::~ProfileWorld() {
  manager.reset();
  tes2::io::g_fileManager = previousFiles;
  files->release();
  if (hadHome) ::setenv("HOME", oldHome.c_str(), 1);
  else ::unsetenv("HOME");
  if (hadDocuments) ::setenv("XDG_DOCUMENTS_DIR", oldDocuments.c_str(), 1);
  std::filesystem::current_path(oldFolder);
}

std::string ProfileWorld::written(const std::string& relative) const {
  return readOnly ? SettingsApplication::documentsTree() + relative : installed(relative);
}

std::string ProfileWorld::installed(const std::string& relative) const {
  return dir.at(std::string(SettingsApplication::c_settingsPath) + relative);
}

void ProfileWorld::write(const std::string& relative, const std::string& text) const {
  dir.write(std::string(SettingsApplication::c_settingsPath) + relative, text);
}

std::map<std::string, std::string> ProfileWorld::settingsFiles() const {
  std::map<std::string, std::string> out;
  for (const char* name : {"Profile.con", "Video.con", "Sound.con", "GeneralOptions.con", "Controls.con"}) {
    const std::string relative = std::string("Settings/") + name;
    out[name] = has(relative) ? read(relative) : orka::test::readWholeFile(installed(relative));
  }
  return out;
}

bool ProfileWorld::call(const std::string& path) {
  auto* function = dynamic_cast<glyx::Function*>(system.find(path.c_str()));
  if (!function) {
    ADD_FAILURE() << "no function " << path;
    return false;
  }
  return function->call(system);
}

}  // namespace orka::menus::testing
