// The menu host: construction, start-up, menu files, the frame and input.
#include "menus/KsMenu.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "engine/menu/RendererClasses.h"
#include "engine/menu/Tes2System.h"
#include "glyx/ClassInfo.h"
#include "glyx/Data.h"
#include "glyx/Event.h"
#include "glyx/EventRecord.h"
#include "glyx/LayoutNodes.h"
#include "glyx/Node.h"
#include "glyx/PathNode.h"
#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/HostPage.h"
#include "menus/KsListBoxData.h"
#include "menus/KsLocaleData.h"
#include "menus/LevelList.h"
#include "menus/MenuPage.h"

namespace orka::menus {

namespace {

KsMenu* g_menu = nullptr;

// Connection types of the network layer.
constexpr int32_t c_connectionModem56 = 2, c_connectionLanT1 = 5;

struct ModeRow {
  const char* nodeName;
  const char* menuFile;  // null: part of the in-game file
  int32_t fileBit;
  int32_t pictureGroup;
};

constexpr ModeRow c_modes[4] = {
    {"FraymarkMenu", "Fraymark", KsMenu::c_frontEndFile, 1},
    {"InGame", "InGame", KsMenu::c_inGameFile, 2},
    {"Map", nullptr, 0, 4},
    {"LoadMenu", "LoadMenu", KsMenu::c_loadingFile, 4},
};

bool isA(glyx::Object* object, glyx::ClassInfo& cls) {
  return object && glyx::isDerivedFrom(object->getClassInfo(), &cls);
}

// A relative path whose folders and file may differ in case from the disk's;
// the path itself when nothing on disk matches.
std::string resolveNoCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists(path, error)) return path;
  fs::path resolved = ".";
  fs::path found;
  for (const fs::path& part : fs::path(path)) {
    bool matched = false;
    for (fs::directory_iterator it(resolved, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (tes2::toLowerCopy(name) == tes2::toLowerCopy(part.string())) {
        resolved /= name;
        found = found.empty() ? fs::path(name) : found / name;
        matched = true;
        break;
      }
    }
    if (!matched) return path;
  }
  return found.string();
}

// A lexicon is made by the build: the file manager finds it beside the
// program when the working folder's mod has none.
std::string findLexicon(const std::string& path) {
  const std::string found = resolveNoCase(path);
  std::error_code error;
  if (std::filesystem::exists(found, error) || !tes2::io::g_fileManager) return found;
  return tes2::io::g_fileManager->findOnDisk(path);
}

// Code page 1252 from 0x80 to 0x9f.
constexpr char16_t c_cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

KsMenu* menu() { return g_menu; }

void KsMenu::logError(const char* text) { ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << text; }

// ---- construction and destruction ----

KsMenu::KsMenu(const KsMenuLinks& links) : m_links(links) {
  g_menu = this;
  m_system = m_links.createSystem ? m_links.createSystem() : new tes2::menu::Tes2System(c_width, c_height);
  if (!m_system) {
    logError("KsMenu init fails");
  } else {
    if (!m_system->init()) logError("KsMenu init fails");
    if (!registerFunctionsAndData()) logError("KsMenu init fails");
    // Pages register after the menu host, in-game pages before front-end ones.
    createPageManagers();
  }
  if (m_localeData && m_validData) m_localeData->valid = m_validData;

  IMenuApplication* app = m_links.application;
  if (m_system && m_localeData) {
    const std::string language = app ? app->getLanguageName() : std::string("English");
    // The mod's lexicon loads last and so wins over the base one.
    m_localeData->loadLexicon(*m_system, findLexicon("Mods/Kestal/LexiconAll.dat").c_str(), language.c_str());
    const std::string modPath = app ? app->getModPath() : std::string();
    if (!modPath.empty())
      m_localeData->loadLexicon(*m_system, findLexicon(modPath + "/LexiconAll.dat").c_str(), language.c_str());
  }

  if (m_links.createMatchmaking) m_matchmaking = m_links.createMatchmaking(*this);

  if (app) {
    const int32_t build = app->getBuildNumber();
    char text[64];
    if (build >= 1000) {
      versionText = app->getVersionTitle();
    } else {
      std::snprintf(text, sizeof text, build > 100 ? "Beta v%d" : "Alpha v%d", build > 100 ? build - 100 : build - 10);
      versionText = text;
    }
    if (versionData && m_system) versionData->setString(*m_system, versionText.c_str());
    hudVersionText = versionText;
  }

  if (m_chatMessages) {
    m_chatMessages->textAlphaTest = 6;
    m_chatMessages->textAlphaRef = 0;
    m_chatMessages->glowText = true;
    // The HUD's message lines are read, never scrolled: the list always holds
    // more lines than its box shows, and its thumb stood as a white bar over
    // the view in every frame of play.
    m_chatMessages->showScrollbar = false;
  }
  resetMessageLayout();
}

KsMenu::~KsMenu() {
  if (m_pages.host) m_pages.host->stopReporting();
  deletePageManagers();
  m_pages = KsMenuPages();
  delete m_levelList;
  m_levelList = nullptr;
  m_pointerNode = nullptr;
  m_hudNode.reset();
  if (m_system) {
    m_system->shutdown();
    delete m_system;
    m_system = nullptr;
  }
  for (glyx::Object* object : m_refused) object->deleteObject();
  m_refused.clear();
  m_matchmaking.reset();
  for (auto& stream : m_musicStreams) stream.reset();
  for (auto& object : m_soundObjects) object.reset();
  if (g_menu == this) g_menu = nullptr;
}

// ---- start-up ----

void KsMenu::start() {
  IMenuApplication* app = m_links.application;
  if (!started) {
    if (!levelList()) {
      m_levelList = new LevelList();
      m_levelList->scanLevelsFolder("Kestal/Levels/");
    }
    if (confirmEditPlayerName) confirmEditPlayerName->setSkipAlternate(true);
    if (confirmEditProfileName) {
      confirmEditProfileName->setSkipAlternate(true);
      confirmEditProfileName->setWidthLimit(true);
    }
    if (confirmEditJoinServerIp) confirmEditJoinServerIp->setSkipAlternate(true);
    if (confirmEditJoinServerPort) {
      confirmEditJoinServerPort->intNodes = true;
      confirmEditJoinServerPort->setMaxDigits(5);
      confirmEditJoinServerPort->setSkipAlternate(true);
    }
    const std::string language = app ? app->getLanguageName() : std::string();
    float offset = 0.0f;
    if (language == "Chinese") offset = textOffsetChinese;
    else if (language == "Japanese") offset = textOffsetJapanese;
    else if (language == "Korean") offset = textOffsetKorean;
    if (m_pages.host) m_pages.host->setListLineSpacing(offset);
    if (m_pages.campaign) m_pages.campaign->setListLineSpacing(static_cast<int32_t>(offset));
    if (m_pages.skirmish) m_pages.skirmish->setListLineSpacing(static_cast<int32_t>(offset));
    started = true;
  }
  if (m_pages.profile) m_pages.profile->loadProfile();
  if (m_pages.videoOptions) m_pages.videoOptions->apply();
}

void KsMenu::loadMenuFiles(int32_t mask) {
  IMenuApplication* app = m_links.application;
  if (m_system) {
    m_system->lazyPictureLoading = (mask & c_frontEndFile) == 0;
    m_system->pictureGroup = 1;
    m_system->load("Fraymark");
    if (app && app->hasRenderer()) loadServerInfoPictures();
    m_system->lazyPictureLoading = false;
    m_system->pictureGroup = 2;
    m_system->load("InGame");
    preloadHudTextures();
    m_system->pictureGroup = 4;
    m_system->load("LoadMenu");
  }
  loadedMenuFiles = mask;
  requestedMode = (mask & c_frontEndFile) != 0 ? c_frontEnd : c_loading;
}

// ---- the frame ----

void KsMenu::update() {
  IMenuApplication* app = m_links.application;
  if (m_matchmaking) m_matchmaking->update();
  // The front-end manager's update, through the pages it filled in.
  if (m_pages.soundOptions) m_pages.soundOptions->update(0);
  if (m_pages.videoOptions) m_pages.videoOptions->update(0);
  if (skipNextUpdate) {
    skipNextUpdate = false;
    return;
  }
  IMenuJoinPage* join = m_pages.join;
  if (pendingSinglePlayerStart) {
    if (IMenuSinglePlayerPage* page = m_pages.singlePlayer) {
      std::array<int32_t, 4> values = page->getStartValues();
      if (page->getSideSelection() == 1) std::swap(values[0], values[1]);
      std::string level;
      bool campaign = false;
      if (page->getSelectedLevel(level, campaign) && app) {
        const std::string profile = m_pages.profile ? m_pages.profile->getProfileName() : std::string();
        if (campaign) app->startCampaignLevel(level, level, profile, values);
        else app->startSinglePlayerLevel(level, profile, values);
      }
    }
    if (join) {
      join->setLoadingText(lookupText(loadingTextKey));
      join->setLoadPhase(5);
      join->setLoadState(2);
    }
    if (app) app->togglePause(true);
    pendingSinglePlayerStart = false;
  } else if (join && join->hasPendingConnection()) {
    if (app && app->reconnect(join->getServerAddress(), join->getPassword())) {
      if (IMenuGame* game = m_links.game) {
        int32_t type = c_connectionLanT1;
        if (joinIsInternet) {
          const int32_t setting = m_pages.generalOptions ? m_pages.generalOptions->getConnectionSetting() : 0;
          type = setting >= 1 && setting <= 4 ? setting + 1 : -1;
        }
        if (type >= c_connectionModem56) game->setConnectionType(type);
      }
      if (m_pages.info) m_pages.info->updateBriefing();
      app->setMenuActive(false);
    }
    join->clearPendingConnection();
  }
}

void KsMenu::menuStep(float stepLength, float stepCount) {
  IMenuApplication* app = m_links.application;
  IMenuJoinPage* join = m_pages.join;
  const int32_t loadState = join ? join->getLoadState() : 0;
  if (requestedMode != c_loading && !(join && join->isLoadingActive())) requestedMode = c_frontEnd;
  if (app && app->isMenuActive() && !(join && (join->getShowPassword() || join->hasPendingConnection() ||
                                               join->getShowFailedToJoin())) &&
      loadState != 1)
    requestedMode = c_frontEnd;

  if (IMenuSound* sound = m_links.sound) {
    IMenuSoundOptionsPage* options = m_pages.soundOptions;
    if (options) sound->setMasterVolume(options->isSoundOff() ? 0.0f : options->getMasterVolumePercent() * 0.01f);
  }
  movieRunning = app && app->isMoviePlaying();
  if (initEffect == -1 && !movieRunning) initEffect = 0;
  if (m_links.sound) m_links.sound->updateStreams(stepLength * stepCount);
  updateMenuMusicVolume(stepLength * stepCount);
  if (isMultiplayer() && m_links.sound) m_links.sound->setSoundGroupVolume("Default", 0.0f);

  feedCharacters();

  if (requestedMode == c_loading && (loadState == 0 || loadState == 1)) isMainMenu = false;
  if (splashTime > 0.0f) {
    if (splashTime < 1.0f) {
      splashTime = 0.0f;
      isMainMenu = true;
    } else {
      splashTime -= stepLength;
    }
  }
  if (requestedMode == c_frontEnd) {
    if (m_pages.videoOptions) m_pages.videoOptions->step();
    if (m_pages.singlePlayer) m_pages.singlePlayer->step();
  }
  if (m_pages.internetJoin) m_pages.internetJoin->step();
  if (m_pages.lanJoin) m_pages.lanJoin->step();
  if (m_pages.controls) m_pages.controls->feedKeyCapture();
  if (app) app->runMenuConsole();
}

void KsMenu::feedCharacters() {
  bool home = false;
  while (m_links.application && m_links.application->takeEditKey(home))
    if (m_system) {
      const int button = home ? glyx::Home : glyx::End;
      m_system->buttonPress(button, 1, 1);
      m_system->buttonRelease(button, 1);
    }
  MenuCharacterRing* ring = m_links.application ? m_links.application->getCharacterRing() : nullptr;
  if (!ring) return;
  while (ring->count > 0) {
    const int32_t at = ring->readPosition & 0xff;
    const char16_t character = ring->characters[static_cast<size_t>(at)];
    ring->readPosition = (at + 1) & 0xff;
    --ring->count;
    if (character == 0) break;
    if (!m_system) continue;
    // Typed text belongs to the first player slot, as the fields expect.
    if (character == 8 || character == 9) {
      const int button = character == 8 ? glyx::Backspace : glyx::Tab;
      m_system->buttonPress(button, 1, 1);
      m_system->buttonRelease(button, 1);
    } else {
      m_system->unicodePress(character, 1, 1);
      m_system->unicodeRelease(character, 1);
    }
  }
}

void KsMenu::movePointer(const tes2::io::GameInputState& input) {
  if (!m_system) return;
  if (currentMode != -1) {
    // Every step's presses reach the GUI's next update: a key let go again
    // within one slow frame would otherwise leave no press behind.
    tes2::io::GameInputState merged = input;
    if (!m_guiInputTaken)
      for (int i = 0; i < tes2::io::GameInputState::c_count; ++i)
        if (m_guiInput.isPressed(i) && !merged.isPressed(i)) {
          merged.setHasInput(i, true);
          merged.values[i] = m_guiInput.values[i];
        }
    m_guiInput = merged;
    m_guiInputTaken = false;
    m_system->setInputState(m_guiInput, 0);
  }
  if (!m_pointerNode) return;
  glyx::Point at = m_system->getPointerPosition();
  // In a window the pointer is drawn where the desktop's is, once that moves.
  // The mouse's motion is that same motion: added too, it would carry the
  // pointer away from the desktop's, once for every step of a slow frame
  // (the later steps of a batch repeat the first one's motion).
  float windowX = 0, windowY = 0;
  if (m_links.application && m_links.application->getWindowPointer(windowX, windowY)) {
    if (windowX != m_windowPointerX || windowY != m_windowPointerY) at = {windowX - c_width / 2, windowY - c_height / 2};
    m_windowPointerX = windowX;
    m_windowPointerY = windowY;
  } else {
    if (input.hasInput(tes2::io::c_GIMouseLookX)) at.x += 40.0f * input.values[tes2::io::c_GIMouseLookX];
    if (input.hasInput(tes2::io::c_GIMouseLookY)) at.y += 40.0f * input.values[tes2::io::c_GIMouseLookY];
  }
  at.x = std::clamp(at.x, -c_width / 2, c_width / 2);
  at.y = std::clamp(at.y, -c_height / 2, c_height / 2);
  m_system->setPointerPosition(at.x, at.y);
}

// ---- paint ----

bool KsMenu::singlePlayerResultShown() {
  return currentMode == c_loading && m_pages.debriefing && m_pages.debriefing->isShown() && isSinglePlayer();
}

bool KsMenu::wantsPointer() {
  IMenuJoinPage* join = m_pages.join;
  const int32_t loadState = join ? join->getLoadState() : 0;
  switch (currentMode) {
    case c_frontEnd:
      return splashTime <= 0.0f || isMainMenu || showInfoTextValue == 2;
    case c_inGame:
      return m_pages.changeTeam && m_pages.changeTeam->isOpen();
    case c_loading:
      return singlePlayerResultShown() || loadState == 0 ||
             loadState == 2 || (join && (join->getShowPassword() || join->getShowFailedToJoin())) ||
             (loadState == 4 && join && join->getLoadPhase() == 0);
    default:
      return false;
  }
}

bool KsMenu::dropsPointer() {
  IMenuJoinPage* join = m_pages.join;
  const int32_t loadState = join ? join->getLoadState() : 0;
  // A round over before the game was ever shown leaves the loading look's
  // mark set; the result's rows still need the pointer.
  if (m_pointerNode && currentMode != c_frontEnd && join && join->isPointerHidden() && !singlePlayerResultShown())
    return true;
  if (initEffect != 2) return true;
  if (currentMode == c_frontEnd && splashTime > 0.0f && !isMainMenu) return true;
  if (currentMode == c_inGame && !(m_pages.changeTeam && m_pages.changeTeam->isOpen())) return true;
  return currentMode == c_loading && loadState == 1 && !(join && (join->getShowPassword() || join->getShowFailedToJoin()));
}

void KsMenu::createPointer() {
  if (!m_system || !m_system->getPointer()) return;
  auto* node = new glyx::PictureNode(m_system->loadPicture("mouse_s2.tga"));
  m_system->getPointer()->setCursorNode(*m_system, node);
  m_pointerNode = node;
  if (m_links.application) m_links.application->setMenuPointerShown(true);
}

void KsMenu::removePointer() {
  if (m_pointerNode && m_links.application) m_links.application->setMenuPointerShown(false);
  m_pointerNode = nullptr;
  if (m_system && m_system->getPointer()) m_system->getPointer()->setCursorNode(*m_system, nullptr);
}

void KsMenu::wireMapPath() {
  if (!m_system) return;
  glyx::Object* mapPath = m_system->find("MapPath");
  if (m_hudNode && isA(mapPath, glyx::Node::staticClassInfo())) m_hudNode->setMapPartner(static_cast<glyx::Node*>(mapPath));
}

void KsMenu::focusMainListTop() {
  if (!m_system) return;
  glyx::Object* name = m_system->find("Main/List");
  if (!isA(name, glyx::NameNode::staticClassInfo())) return;
  glyx::Node* next = static_cast<glyx::Node*>(name)->getNext();
  if (isA(next, glyx::NodeListNode::staticClassInfo()))
    static_cast<glyx::NodeListNode*>(next)->focusFirst(*m_system);
}

void KsMenu::switchMode() {
  const int32_t mode = requestedMode;
  if (mode < 0 || mode > c_loading) {
    requestedMode = currentMode;
    return;
  }
  const ModeRow& row = c_modes[mode];
  if (m_system) {
    if (mode == c_inGame) {
      m_system->unloadPictureGroup(1);
      m_system->unloadPictureGroup(4);
    } else if (mode == c_loading) {
      m_system->unloadPictureGroup(1);
    }
    if (row.menuFile && (loadedMenuFiles & row.fileBit) == 0) {
      m_system->load(row.menuFile);
      loadedMenuFiles |= row.fileBit;
      if (mode == c_inGame) wireMapPath();
    }
  }
  // The front end's pointer moves at plain speed whatever a control group set;
  // leaving it, the mouse gets the player's settings back, and the device and
  // the page's record of what it holds agree again for the status step.
  if (m_pages.controls) {
    if (mode == c_frontEnd && currentMode != c_frontEnd) m_pages.controls->resetMenuMouse();
    if (mode != c_frontEnd && currentMode == c_frontEnd) m_pages.controls->forceCommonMouseSettings();
  }
  currentMode = mode;
  if (mode == c_frontEnd && m_pages.controls) m_pages.controls->resetKeyCapture();

  glyx::Object* path = m_system ? m_system->find("Path") : nullptr;
  const std::string missing = std::string("Path::") + row.nodeName + " not found";
  if (!isA(path, glyx::PathNode::staticClassInfo())) {
    path = nullptr;
    logError(missing.c_str());
  }
  glyx::Object* node = m_system ? m_system->find(row.nodeName) : nullptr;
  if (!isA(node, glyx::NameNode::staticClassInfo())) {
    node = nullptr;
    logError(missing.c_str());
  }
  if (path && node) static_cast<glyx::PathNode*>(path)->setPath(static_cast<glyx::Node*>(node), 0, 0, 0, 0, false);
  else logError("KsMenu::paint() path not found");

  if (mode == c_frontEnd) createPointer();
  else removePointer();
  if (m_pages.videoOptions && mode != c_map) m_pages.videoOptions->modeShown(mode == c_frontEnd);
}

void KsMenu::paint() {
  if (!m_pointerNode && wantsPointer()) createPointer();
  if (dropsPointer()) removePointer();
  if (!mapPathWired) {
    wireMapPath();
    mapPathWired = true;
  }
  if (requestedMode != currentMode && requestedMode != -1) switchMode();
  if (m_system) {
    m_system->pictureGroup = currentMode == c_frontEnd ? 1 : currentMode == c_inGame ? 2 : 4;
    m_system->update(m_links.application ? m_links.application->getFixedStepLength() : 0.0f);
    m_guiInputTaken = true;
    m_system->paint();
  }
  if (m_pages.changeTeam) m_pages.changeTeam->update();
  if (m_pages.scoreboard && m_pages.scoreboard->wantsToDraw() && currentMode == c_inGame) m_pages.scoreboard->draw();
}

void KsMenu::goToInterface(int32_t interfaceId) {
  initEffect = 2;
  showBackground = true;
  navigate = interfaceId;
  switch (interfaceId) {
    case 0:
      if (m_pages.skirmish) m_pages.skirmish->show();
      break;
    case 1:
      if (m_pages.campaign) m_pages.campaign->show();
      break;
    case 3:
      if (m_pages.host) m_pages.host->initCreateGame();
      break;
    case 6:
      if (m_pages.internetJoin) m_pages.internetJoin->open();
      break;
    case 7:
      if (m_pages.lanJoin) m_pages.lanJoin->open();
      break;
    case 8:
      if (m_pages.customGame) m_pages.customGame->open();
      break;
    default:
      break;
  }
  splashTime = 2.0f;
}

// ---- queries and small services ----

bool KsMenu::isMenuCapturingInput() {
  return (m_pages.changeTeam && m_pages.changeTeam->isOpen()) || (m_pages.join && m_pages.join->getShowPassword());
}

bool KsMenu::toggleDebugMap() {
  if (!m_hudNode) return false;
  m_hudNode->setDebugMap(!m_hudNode->getDebugMap());
  return m_hudNode->getDebugMap();
}

void KsMenu::selectCurrentLevel() {
  LevelList* levels = levelList();
  if (!levels) return;
  const std::string name = m_links.application ? m_links.application->getCurrentLevelName() : std::string();
  LevelInfo* match = nullptr;
  for (const auto& level : levels->getLevels()) {
    if (tes2::equalsNoCase(level->folderName, name)) {
      match = level.get();
      break;
    }
  }
  levels->setCurrent(match);
}

std::string KsMenu::getCurrentLevelMapId() {
  LevelList* levels = levelList();
  return levels && levels->getCurrent() ? levels->getCurrent()->mapId : std::string();
}

std::string KsMenu::getActiveModName() {
  return m_links.application ? m_links.application->getActiveModId() : std::string();
}

std::string KsMenu::getLevelMapId(const std::string& name) {
  LevelList* levels = levelList();
  if (!levels) return {};
  for (const auto& level : levels->getLevels())
    if (tes2::equalsNoCase(level->folderName, name)) return level->mapId;
  for (const auto& level : levels->getLevels())
    if (tes2::equalsNoCase(level->levelsPath + level->folderName + "/", name)) return level->mapId;
  return {};
}

void KsMenu::getDataText(glyx::Data& data, std::string& out) {
  out = m_system ? getDataString(*m_system, data) : std::string();
}

std::string KsMenu::toNarrowString(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    const char16_t* end = c_cp1252High + 32;
    const char16_t* found = std::find(c_cp1252High, end, c);
    if (found == end) return {};  // not representable: the conversion fails
    out.push_back(static_cast<char>(0x80 + (found - c_cp1252High)));
  }
  return out;
}

std::u16string KsMenu::toWideString(const std::string& text) { return tes2::widenCodePage1252(text); }

std::u16string KsMenu::lookupText(const std::string& key) {
  return m_localeData ? m_localeData->lookupText(key.c_str()) : toWideString(key);
}

}  // namespace orka::menus
