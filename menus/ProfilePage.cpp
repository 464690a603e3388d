#include "menus/ProfilePage.h"

#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenuHosts.h"
#include "menus/SettingsFiles.h"
#include "platform/sys/File.h"

namespace orka::menus {

namespace {

using tes2::equalsNoCase;

struct Entry {
  std::string name;
  bool folder = false;
};

// Through the file manager as every other file of the program; straight on
// the disk only where no file manager runs.
bool exists(const std::string& path) {
  if (tes2::io::g_fileManager) return tes2::io::g_fileManager->exists(path);
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::vector<Entry> listFolder(const std::string& path) {
  std::vector<Entry> entries;
  if (tes2::io::g_fileManager) {
    std::vector<tes2::io::FileInfo> items;
    tes2::io::g_fileManager->listDirectory(path, false, items);
    for (const tes2::io::FileInfo& item : items) entries.push_back({item.name, item.isDirectory});
    return entries;
  }
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(path, ec))
    entries.push_back({item.path().filename().string(), item.is_directory()});
  return entries;
}

void copyFile(const std::string& from, const std::string& to) {
  if (tes2::io::g_fileManager) {
    tes2::io::g_fileManager->copyFile(from, to, false);
    return;
  }
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

// Each missing level of path (the documents copy of the settings tree may not exist yet).
void makeFolders(const std::string& path) {
  std::string made = !path.empty() && path.front() == '/' ? "/" : "";
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      if (!made.empty() && made.back() != '/') made += '/';
      made += path.substr(start, end - start);
      if (!exists(made)) platform::createFolder(made);
    }
    start = end + 1;
  }
}

std::string withSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

}  // namespace

// ---- registration ----

bool ProfilePage::registerData() {
  glyx::System& system = *m_system;
  profileData = registerStringData(system, profileName, "Profile", c_optionsPath);
  profileNameData = registerStringData(system, enteredName, "ProfileName", c_path);
  registerIntData(system, &showProfileError, "ShowProfileError", c_path);
  registerBoolData(system, &showProfile, "ShowProfile", c_path);
  registerIntData(system, &showMainProfile, "ShowMainProfile", c_path);
  profileList = registerListModel(system, "ProfileList", c_path);
  if (!profileList) return false;
  // Row 0 the player name, row 1 the profile's name.
  profileList->addRow(250);
  profileList->addRow(400);
  return true;
}

bool ProfilePage::registerFunctions() {
  glyx::System& system = *m_system;
  registerPageFunction(system, "InitProfile", this, &ProfilePage::initProfile, c_path);
  registerPageFunction(system, "NewProfile", this, &ProfilePage::newProfile, c_path);
  registerPageFunction(system, "UseProfile", this, &ProfilePage::useProfile, c_path);
  registerPageFunction(system, "SelectProfile", this, &ProfilePage::selectListedProfile, c_path);
  registerPageFunction(system, "DeleteProfile", this, &ProfilePage::deleteProfile, c_path);
  registerPageFunction(system, "ScrollUpProfileList", this, &ProfilePage::scrollUpProfileList, c_path);
  registerPageFunction(system, "ScrollDownProfileList", this, &ProfilePage::scrollDownProfileList, c_path);
  return true;
}

// ---- small parts ----

std::string ProfilePage::toFolderName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}

std::string ProfilePage::toDisplayName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '_') c = ' ';
  return out;
}

bool ProfilePage::movieRunning() const { return menuHost() && menuHost()->isMovieRunning(); }

std::string ProfilePage::customText() const { return m_links.texts.text(c_customProfile); }

std::string ProfilePage::defaultText() const { return m_links.texts.text(c_defaultProfile); }

void ProfilePage::setDataText(glyx::StringData* data, const std::string& text) {
  if (m_system && data) setDataString(*m_system, data, text);
}

std::string ProfilePage::dataText(glyx::StringData* data) const {
  return m_system && data ? getDataString(*m_system, *data) : std::string();
}

std::string ProfilePage::readProfilePlayerName(const std::string& folder) {
  const SettingsFiles files(application());
  const auto text = SettingsFiles::readFile(files.getReadableFile(SettingsFiles::profilePath(folder, "GeneralOptions.con")));
  if (!text) return {};
  std::string name;
  if (!GeneralOptionsPage::findKeyLine(*text, "PlayerName=", name))
    GeneralOptionsPage::findKeyLine(*text, "game.setPlayerName ", name);
  return GeneralOptionsPage::normalisePlayerName(name, m_links.texts);
}

// ---- choosing a profile ----

void ProfilePage::selectProfile(const std::string& name) { selectProfileByName(toFolderName(name)); }

void ProfilePage::selectProfileByName(const std::string& name) {
  if (!checkProfileName(name, "selectProfile")) return;
  const SettingsFiles files(application());
  std::string chosen = name;
  bool missing = false;
  if (!exists(files.getReadableFile(SettingsFiles::profilePath(name, "")))) {
    chosen = c_customProfile;
    missing = true;
  }
  setDataText(profileData, toFolderName(toDisplayName(chosen)));
  profileName = profileData ? dataText(profileData) : toFolderName(toDisplayName(chosen));

  if (profileName == c_customProfile) enteredName = customText();
  else if (profileName == c_defaultProfile) enteredName = defaultText();
  else enteredName = profileName;
  enteredName = toDisplayName(enteredName);
  setDataText(profileNameData, enteredName);

  if (!missing) return;
  // "Custom" itself missing: the switch below would land here again.
  if (m_recovering) {
    ORKA_LOG(tes2::DTError) << "Profile \"" << name << "\" is missing and so is \"Custom\"";
    return;
  }
  ORKA_LOG(tes2::DTLog) << "Profile \"" << name << "\" is missing: \"Custom\" is used";
  m_recovering = true;
  applyProfile();
  m_recovering = false;
  IMenuApplication* application = this->application();
  if (!application) return;
  // A run that came from a restart does not restart again: a "Custom" that
  // cannot be made would restart the program for ever.
  if (application->isRestarted()) {
    ORKA_LOG(tes2::DTLog) << "The program was restarted already: it goes on with \"Custom\"";
    return;
  }
  application->restartKestalexe("", "");
}

void ProfilePage::applyProfile() {
  if (equalsNoCase(enteredName, customText())) enteredName = c_customProfile;
  else if (equalsNoCase(enteredName, defaultText())) enteredName = c_defaultProfile;

  GeneralOptionsPage* general = m_links.generalOptions;
  const std::string playerName = general ? general->playerNameText() : std::string();
  selectProfileByName(toFolderName(enteredName));
  if (general) general->setPlayerName(playerName);
  if (equalsNoCase(profileName, c_defaultProfile)) selectProfileByName(c_customProfile);

  const SettingsFiles files(application());
  files.writeProfileFiles(profileName);

  if (general) general->loadGeneralOptions();
  if (IOptionsSoundPage* sound = m_links.sound) {
    if (savedSoundQuality == -1) savedSoundQuality = sound->getAppliedQuality();
    if (savedSoundDetail == -1) savedSoundDetail = sound->getAppliedDetail();
  }
  if (IOptionsVideoPage* video = m_links.video) {
    if (savedLightmaps == -1) savedLightmaps = video->getAppliedLightmaps();
    if (savedDetailTexture == -1) savedDetailTexture = video->getAppliedDetailTexture();
  }
  if (m_links.sound) {
    m_links.sound->loadOptions();
    m_links.sound->applyOptions();
  }
  if (m_links.video) {
    m_links.video->loadOptions();
    m_links.video->applyOptions();
  }
  if (m_links.controls) m_links.controls->reloadControlGroups();

  if (equalsNoCase(enteredName, c_customProfile)) enteredName = customText();
  else if (equalsNoCase(enteredName, c_defaultProfile)) enteredName = defaultText();

  if (general) {
    general->setPlayerName(playerName);
    general->saveWithoutConfirmation();
  }
  if (m_links.controls) m_links.controls->updateControlGroups();
}

// ---- the screen's functions ----

bool ProfilePage::initProfile() {
  if (!profileList) return true;
  profileList->clear();
  profileList->setSelected(0);
  const SettingsFiles files(application());
  const std::string folder = withSlash(files.findWritableFolder()) + c_profilesFolder;
  for (const Entry& entry : listFolder(folder)) {
    if (!entry.folder || equalsNoCase(entry.name, c_defaultProfile)) continue;
    const std::string shown = equalsNoCase(entry.name, c_customProfile) ? customText() : entry.name;
    const std::string player = readProfilePlayerName(entry.name);
    profileList->addTextCell(0, player.c_str(), 1.0f, 1.0f, 1.0f, 1.0f);
    profileList->addTextCell(1, shown.c_str(), 1.0f, 1.0f, 1.0f, 1.0f);
    if (entry.name == profileName) {
      profileList->setSelected(profileList->getColumnCount() - 1);
      if (m_links.generalOptions) m_links.generalOptions->setPlayerName(player);
    }
  }
  savedSoundDetail = savedSoundQuality = savedLightmaps = savedDetailTexture = -1;
  return true;
}

bool ProfilePage::newProfile() {
  if (movieRunning()) return true;
  setDataText(profileNameData, "");
  enteredName = dataText(profileNameData);
  if (m_links.generalOptions) m_links.generalOptions->clearPlayerName();
  return true;
}

bool ProfilePage::copyCurrentProfile(const std::string& name) {
  const SettingsFiles files(application());
  const std::string base = withSlash(files.findWritableFolder());
  const std::string relative = SettingsFiles::profilePath(name, "");
  const std::string target = base + relative;
  if (exists(target)) return true;
  const std::string source = files.getReadableFile(SettingsFiles::profilePath(profileName, ""));
  makeFolders(target);
  if (!exists(target)) return false;
  // The profile's files and those of its folders, one level deep.
  for (const Entry& entry : listFolder(source)) {
    const std::string from = source + "/" + entry.name;
    const std::string to = target + "/" + entry.name;
    if (!entry.folder) {
      copyFile(from, to);
      continue;
    }
    platform::createFolder(to);
    for (const Entry& inner : listFolder(from))
      if (!inner.folder) copyFile(from + "/" + inner.name, to + "/" + inner.name);
  }
  return true;
}

bool ProfilePage::useProfile() {
  if (movieRunning()) return true;
  GeneralOptionsPage* general = m_links.generalOptions;
  if (general) general->getPlayerName();
  enteredName = dataText(profileNameData);
  const std::string custom = customText();
  std::string name = enteredName;
  if (name != custom) {
    name = toFolderName(name);
    if (!isSafeProfileName(name)) {
      showProfileError = 1;
      return true;
    }
  }
  if (equalsNoCase(name, custom)) name = c_customProfile;
  else if (equalsNoCase(name, defaultText())) name = c_defaultProfile;

  // A profile that could not be made would be taken for a missing one and restart the program.
  if (!copyCurrentProfile(name)) {
    ORKA_LOG(tes2::DTError) << "Profile folder \"" << name << "\" cannot be made";
    showProfileError = 1;
    return true;
  }
  applyProfile();

  if (IOptionsSoundPage* sound = m_links.sound) {
    if (savedSoundQuality != -1) sound->setAppliedQuality(savedSoundQuality);
    if (savedSoundDetail != -1) sound->setAppliedDetail(savedSoundDetail);
  }
  if (IOptionsVideoPage* video = m_links.video) {
    if (savedLightmaps != -1) video->setAppliedLightmaps(savedLightmaps != 0);
    if (savedDetailTexture != -1) video->setAppliedDetailTexture(savedDetailTexture);
  }
  initProfile();
  showProfile = false;
  if (m_links.sound) m_links.sound->saveWithoutConfirmation();
  if (m_links.video) m_links.video->saveWithoutConfirmation();
  showMainProfile = 0;
  if (m_links.campaign) m_links.campaign->reloadSavedCampaigns();
  if (menuHost()) menuHost()->playMenuOk();
  return true;
}

bool ProfilePage::selectListedProfile() {
  if (movieRunning() || !profileList) return true;
  const auto index = static_cast<unsigned>(profileList->selected);
  if (m_links.generalOptions) m_links.generalOptions->setPlayerName(profileList->getCellText(0, index));
  enteredName = profileList->getCellText(1, index);
  if (profileList->selected >= 0 && profileList->selected < profileList->getColumnCount()) {
    applyProfile();
    if (menuHost()) menuHost()->playMenuHighLight();
  } else {
    profileList->setSelected(profileList->getColumnCount() - 1);
  }
  return true;
}

void ProfilePage::removeProfileFolder(const std::string& folder) {
  if (!platform::removeFolder(folder)) ORKA_LOG(tes2::DTError) << "Profile folder \"" << folder << "\" was not removed whole";
}

bool ProfilePage::deleteProfile() {
  if (movieRunning() || !profileList) return true;
  const int index = profileList->selected;
  if (index < 0 || index >= profileList->getColumnCount()) return true;
  const std::string name = profileList->getCellText(1, static_cast<unsigned>(index));
  if (name == c_customProfile || name == customText()) {
    if (menuHost()) {
      menuHost()->showErrorText("ERROR_DELETE_CUSTOM_PROFILE");
      menuHost()->playMenuInvalid();
      menuHost()->playMenuCancel();
    }
    return true;
  }
  // Listed names come from the folder; still only a plain folder name is removed.
  if (checkProfileName(name, "DeleteProfile") && !equalsNoCase(name, c_defaultProfile)) {
    const SettingsFiles files(application());
    removeProfileFolder(withSlash(files.findWritableFolder()) + SettingsFiles::profilePath(name, ""));
    profileList->removeColumn(static_cast<unsigned>(index));
    profileList->setSelected(index > 0 ? index - 1 : 0);
    // The current profile went: the entry before it becomes current.
    if (name == profileName && profileList->getColumnCount() > 0) {
      const bool dialog = showProfile;
      const int mainView = showMainProfile;
      selectListedProfile();
      useProfile();
      showProfile = dialog;
      showMainProfile = mainView;
    }
  }
  if (menuHost()) menuHost()->playMenuCancel();
  return true;
}

bool ProfilePage::scrollUpProfileList() {
  if (profileList) profileList->scrollUp();
  return true;
}

bool ProfilePage::scrollDownProfileList() {
  if (profileList) profileList->scrollDown();
  return true;
}

void ProfilePage::loadProfile() {
  if (loaded) return;
  const SettingsFiles files(application());
  if (!files.runFile(SettingsFiles::c_profileNameFile)) {
    ORKA_LOG(tes2::DTError) << "Failed to load profile";
    if (menuHost()) menuHost()->exitProgram();
  }
  if (m_links.controls) m_links.controls->loadControlGroups();
  if (m_links.video) m_links.video->resetOptions();
  loaded = true;
  initProfile();
}

}  // namespace orka::menus
