#include "app/AppMenu.h"

#include "app/MenuOptionsHosts.h"
#include "app/MessagePageHost.h"
#include "app/ServerMenu.h"
#include "app/Setup.h"
#include "app/TicketPageGame.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/input/InputSampler.h"
#include "engine/menu/MenuFiles.h"
#include "engine/world/IGame.h"
#include "engine/world/IPlayer.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierItemServices.h"
#include "game/score/KillLines.h"
#include "menus/ChangeTeamPage.h"
#include "menus/CrossHairPage.h"
#include "menus/DebriefingPage.h"
#include "menus/CampaignPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/HostPage.h"
#include "menus/KsHudNode.h"
#include "menus/JoinPage.h"
#include "menus/SinglePlayerPage.h"
#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"
#include "menus/ToolTipPage.h"
#include "menus/VideoOptionsPage.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/LanJoinPage.h"

namespace orka::ks {

namespace {

menus::KsMenuLinks linksOf(menus::IMenuApplication& application, menus::IMenuGame& game, menus::IMenuSound* sound,
                           menus::IMenuSoundScripts* scripts, menus::IFrontEndPageFactory& frontEnd,
                           menus::IInGamePageFactory& inGame, menus::IHostApplication& host) {
  menus::KsMenuLinks links;
  links.application = &application;
  links.game = &game;
  links.sound = sound;
  links.soundScripts = scripts;
  links.frontEndPages = &frontEnd;
  links.inGamePages = &inGame;
  links.hostApplication = &host;
  return links;
}

// The local soldier's switch: the HUD's weapon row follows it.
void showEnabledItem(int32_t index) {
  menus::KsMenu* host = menus::menu();
  menus::InGameManager* inGame = host ? host->getInGameManager() : nullptr;
  if (auto* weapon = inGame ? dynamic_cast<WeaponPage*>(inGame->getWeaponPage()) : nullptr) weapon->onItemEnabled(index);
}

}  // namespace

AppMenu::AppMenu(Setup& setup, std::function<tes2::menu::Tes2System*()> createSystem)
    : m_setup(setup),
      m_application(setup),
      m_hostApplication(setup),
      m_join(setup),
      m_sound(makeMenuSound(setup)),
      m_soundScripts(makeMenuSoundScripts(setup)),
      m_frontEndPages(setup, &m_application, &m_join),
      m_inGamePages(&setup),
      m_matchmakingSetup(setup),
      m_menuHost(setup) {
  menus::KsMenuLinks links = linksOf(m_application, m_game, m_sound.get(), m_soundScripts.get(), m_frontEndPages,
                                     m_inGamePages, m_hostApplication);
  links.createSystem = std::move(createSystem);
  links.hostReporting = &m_reporting;
  links.createMatchmaking = [this](menus::KsMenu& menu) {
    return m_frontEndPages.createMatchmaking(menu, &m_matchmakingSetup, &m_reporting);
  };
  links.createHudNode = [this](glyx::System& system, menus::KsMenu& menu) {
    m_hudWorld = std::make_unique<HudGameWorld>(m_setup, m_game, menu);
    auto node = std::make_unique<KsHudNode>(system, menu);
    node->setWorld(m_hudWorld.get());
    node->setAppearance(&m_hudAppearance);
    return node;
  };
  m_host = std::make_unique<menus::KsMenu>(links);
  m_host->hudAppearance = &m_hudAppearance;
  m_status = std::make_unique<AppInGameStatus>(m_setup, *this, *m_host);
  m_host->setInGameStatus(m_status.get());
  m_frontEndPages.linkPages(*m_host);
  m_hudMaps = std::make_unique<AppHudMaps>(*this);
  m_setup.hudMaps = m_hudMaps.get();
  m_setup.settingsPages = this;
  m_setup.menuHost = &m_menuHost;
  m_menuHost.setAppearance(&m_hudAppearance);
  m_drawnTexts = DrawnTextRecorder::fromEnvironment();
  if (m_drawnTexts) glyx::watchGlyphs(m_drawnTexts.get());
  g_localItemEnabled = &showEnabledItem;
}

AppMenu::~AppMenu() {
  if (g_localItemEnabled == &showEnabledItem) g_localItemEnabled = nullptr;
  if (m_drawnTexts && glyx::glyphWatcher() == m_drawnTexts.get()) glyx::watchGlyphs(nullptr);
  if (m_setup.settingsPages == this) m_setup.settingsPages = nullptr;
  if (m_setup.menuHost == &m_menuHost) m_setup.menuHost = nullptr;
  if (m_setup.hudMaps == m_hudMaps.get()) m_setup.hudMaps = nullptr;
}

void AppMenuHost::levelLoaded() {
  if (menus::KsMenu* host = menus::menu()) {
    host->lookUpPickupTemplates();
    host->setInGameMap();
    // The loading text ends with the load: while it shows, the status step
    // holds the loading screen and the round's end, and chat and radio are shut.
    menus::FrontEndManager* frontEnd = host->getFrontEndManager();
    if (auto* join = frontEnd ? dynamic_cast<JoinPage*>(frontEnd->getJoinPage()) : nullptr)
      join->setShowLoadingText(false);
  }
  startRound();
}

// Also here and not only in the status step: a round may start with no HUD
// frame in pre-game (a countdown of 0, the Escape menu up, the HUD off).
void AppMenuHost::startRound() {
  if (DebriefingPage* page = getDebriefingPage()) page->resetRound();
  if (menus::KsMenu* host = menus::menu()) host->debriefingMusic = true;
}

std::string AppMenuHost::getActiveModName() { return m_setup.getActiveModName(); }

KsHudNode* AppMenuHost::getHudNode() {
  menus::KsMenu* host = menus::menu();
  return host ? dynamic_cast<KsHudNode*>(host->getHudNode()) : nullptr;
}

void AppMenuHost::sayAll(const std::string& text) {
  if (menus::KsMenu* host = menus::menu()) host->sayAll(text);
}

std::string AppMenuHost::getBuddyListText() {
  KsHudNode* hud = getHudNode();
  return hud ? hud->listBuddies() : std::string();
}

bool AppMenuHost::addBuddy(int32_t playerId) {
  KsHudNode* hud = getHudNode();
  return hud && hud->addBuddy(playerId);
}

bool AppMenuHost::addBuddyByName(const std::string& name) {
  KsHudNode* hud = getHudNode();
  return hud && hud->addBuddyByName(name);
}

void AppMenuHost::removeBuddy(int32_t playerId) {
  if (KsHudNode* hud = getHudNode()) hud->removeBuddy(playerId);
}

void AppMenuHost::loadBuddyList() {
  if (KsHudNode* hud = getHudNode()) hud->loadBuddyList();
}

void AppMenuHost::forgetPlayer(int32_t playerId) {
  if (menus::KsMenu* host = menus::menu()) host->forgetPlayer(playerId);
}

void AppMenuHost::addChatMessage(const std::string& text, int32_t team) {
  if (menus::KsMenu* host = menus::menu()) host->addChatMessage(tes2::widenCodePage1252(text), team);
}

bool AppMenu::editChatLine(tes2::io::GameInputState& state, const std::u16string& typed) {
  m_application.addTypedCharacters(typed);
  return m_host->feedChatInput(state, u'\xA7');
}

menus::ChatSettings* AppMenuHost::getChatSettings() {
  menus::KsMenu* host = menus::menu();
  return host ? &host->getChatSettings() : nullptr;
}

// The game only asks whether the list exists: the handle stays opaque to it.
KsListBoxData* AppMenuHost::getChatList() {
  menus::KsMenu* host = menus::menu();
  return host ? reinterpret_cast<KsListBoxData*>(host->getChatMessages()) : nullptr;
}

CampaignStatistics* AppMenuHost::getCampaignStatistics() {
  menus::KsMenu* host = menus::menu();
  return host ? &host->playerStats : nullptr;
}

bool AppMenuHost::readCampaignSaveValues(CampaignSaveValues& values) {
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* singlePlayer = frontEnd ? dynamic_cast<menus::SinglePlayerPage*>(frontEnd->getSinglePlayerPage()) : nullptr;
  auto* campaign = singlePlayer ? dynamic_cast<menus::CampaignPage*>(singlePlayer->getCampaignPage()) : nullptr;
  if (!campaign) return false;
  values.aiSkill = campaign->getAiSkill();
  values.botRatio = campaign->getBotRatio();
  values.nrOfLives = campaign->getNrOfLives();
  values.difficulty = campaign->getDifficultyLevel();
  if (auto* general = dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage())) {
    values.percentageOfBots = general->campaignPercentageOfBots;
    values.percentageOfCpu = general->campaignPercentageOfCpu;
  }
  return true;
}

DebriefingPage* AppMenuHost::getDebriefingPage() {
  menus::InGameManager* inGame = menus::inGameManager();
  return inGame ? dynamic_cast<DebriefingPage*>(inGame->getDebriefingPage()) : nullptr;
}

void AppMenuHost::updateDebriefing(int32_t winningTeam) {
  if (DebriefingPage* page = getDebriefingPage()) page->update(winningTeam);
}

void AppMenu::updateDebriefing(int32_t winner) {
  m_menuHost.updateDebriefing(winner);
  // What the status step's round's end also does, for a round that ends under
  // the Escape menu or with the HUD off: the next round's restart message and
  // the spawn screen after it.
  m_host->restartMessageShown = false;
  if (auto* page = dynamic_cast<ChangeTeamPage*>(changeTeamPage())) page->setReopenAfterRespawnDelay(true);
}


void AppMenu::toggleDebriefingDetails() {
  if (DebriefingPage* page = m_menuHost.getDebriefingPage()) page->toggleDebriefing();
}

void AppMenuHost::showFlagMessage(int32_t kind, tes2::world::IPlayer* player) {
  if (menus::IMessagePage* messages = AppMessagePageHost::page()) messages->addMessage(kind, player);
}

void AppMenuHost::showRadioMessage(int32_t playerId, int32_t message, bool radio) {
  AppMessagePageHost::showOnRadioPage(playerId, message, radio);
}

namespace {

std::string nameOf(tes2::world::IPlayer* player) { return player ? player->getName() : std::string(); }

void showAndForward(Setup& setup, const KillLine& line, tes2::world::IPlayer* player, int32_t team, bool own) {
  AppMessagePageHost::showKillLine(line.wide, player ? player->getId() : -1, team, own);
  setup.sendRemoteConsoleText(line.narrow);
}

}  // namespace

void AppMenuHost::showKillMessage(tes2::world::IPlayer* killer, int32_t team, tes2::world::IPlayer* victim,
                                  const std::string& killTextKey, bool localVictim) {
  showAndForward(m_setup, composeKillLine(nameOf(killer), killTextKey, nameOf(victim)), killer, team, localVictim);
}

void AppMenuHost::showDeathMessage(tes2::world::IPlayer* player, const std::string& textKey, bool local) {
  auto* values = tes2::world::gameValuesOf(player);
  showAndForward(m_setup, composeDeathLine(nameOf(player), textKey), player, values ? values->getTeam() : 0, local);
}

void AppMenu::setMusicNames(const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size() && i < m_host->musicFileNames.size(); ++i) m_host->musicFileNames[i] = names[i];
}

void AppMenu::loadGeneralOptions() {
  if (menus::GeneralOptionsPage* general = generalOptions()) general->loadGeneralOptions();
}

void AppMenu::loadSoundOptions() {
  if (auto* sound = dynamic_cast<menus::IOptionsSoundPage*>(pages().soundOptions)) sound->loadOptions();
}

void AppMenu::loadVideoOptions() {
  if (auto* video = dynamic_cast<menus::IOptionsVideoPage*>(pages().videoOptions)) video->loadOptions();
}

// The control groups build the game's and the players' control maps.
void AppMenu::loadControls() {
  if (auto* controls = dynamic_cast<menus::IOptionsControlsPage*>(pages().controls)) controls->loadControlGroups();
}

void AppMenu::selectControlMap(const std::string& name) {
  if (m_setup.inputSampler) m_setup.inputSampler->setGameControlMap(name);
}

void AppMenu::setPlayerName(const std::string& name) {
  if (menus::GeneralOptionsPage* general = generalOptions()) general->setPlayerName(name);
}

void AppMenu::handleGameInput(float /*stepLength*/, tes2::io::GameInputState& state) {
  m_host->movePointer(state);
}

void AppMenuHost::showServerAddress() {
  if (menus::KsMenu* host = menus::menu()) host->printIp();
}

void AppMenuHost::showLevelName() {
  if (menus::KsMenu* host = menus::menu()) host->printLevelName();
}

// A client names the server he joined; a host his own server, as his host page holds it.
void AppMenuHost::showServerName() {
  if (m_setup.gameMode != GMClient) {
    if (menus::KsMenu* host = menus::menu()) host->printServerName();
    return;
  }
  const bool local = tes2::world::g_playerManager && tes2::world::g_playerManager->getLocalPlayer();
  if (local && !m_setup.joinedServerName.empty()) m_setup.printConsole(m_setup.joinedServerName);
}

void AppMenuHost::showDebugMessage(const std::string& text, int32_t kind) {
  menus::KsMenu* host = menus::menu();
  if (host && kind >= 1 && kind <= 4) host->addMessageByType(text, kind, -1);
}

void AppMenuHost::playGamePlaySoundDebug(int32_t trigger) {
  if (menus::KsMenu* host = menus::menu()) host->playGamePlaySound(trigger);
}

void AppMenuHost::playCTFSoundDebug(int32_t trigger) {
  if (menus::KsMenu* host = menus::menu()) host->playCtfSound(trigger);
}

WeaponPage* AppMenu::weaponPage() const {
  menus::InGameManager* inGame = m_host->getInGameManager();
  return inGame ? dynamic_cast<WeaponPage*>(inGame->getWeaponPage()) : nullptr;
}

bool AppMenu::canSwitchItem() {
  WeaponPage* weapon = weaponPage();
  return weapon && weapon->isVisible() && m_inGamePages.weaponHost().isLocalPlayerOnFoot();
}

void AppMenu::selectNextItem() {
  if (WeaponPage* weapon = weaponPage()) weapon->selectNext();
}

void AppMenu::selectPreviousItem() {
  if (WeaponPage* weapon = weaponPage()) weapon->selectPrevious();
}

int32_t AppMenu::selectLastItem() {
  WeaponPage* weapon = weaponPage();
  if (!weapon || !weapon->capturesFire()) return -1;
  tes2::world::IPlayer* local = getLocalPlayer();
  auto* soldier = local ? dynamic_cast<KsSoldierImpl*>(local->getVehicle()) : nullptr;
  // A slot the kit leaves free switches nothing: the row closes rather than wait for its time-out.
  const int32_t select = weapon->getWeaponSelect();
  const bool held = soldier && soldier->getItem(select);
  return weapon->confirm(held ? soldier->activeItem : select);
}

RadioPage* AppMenu::radioPage() const {
  menus::InGameManager* inGame = m_host->getInGameManager();
  return inGame ? dynamic_cast<RadioPage*>(inGame->getRadioPage()) : nullptr;
}

bool AppMenu::isRadioMenuShown() {
  RadioPage* radio = radioPage();
  return radio && radio->isVisible();
}

void AppMenu::selectRadioEntry(int32_t number) {
  if (RadioPage* radio = radioPage()) radio->handleRadioKey(number);
}

ToolTipPage* AppMenu::toolTipPage() const {
  menus::InGameManager* inGame = m_host->getInGameManager();
  return inGame ? dynamic_cast<ToolTipPage*>(inGame->getToolTipPage()) : nullptr;
}

bool AppMenu::isToolTipShown() {
  ToolTipPage* page = toolTipPage();
  return page && page->isShowing();
}

void AppMenu::hideToolTip() {
  if (ToolTipPage* page = toolTipPage()) page->hideToolTip();
}

void AppMenu::setToolTipText(const std::u16string& title, const std::u16string& text) {
  if (ToolTipPage* page = toolTipPage()) page->setText(title, text);
}

void AppMenu::markToolTipClosing() {
  if (ToolTipPage* page = toolTipPage()) page->setFadeToolTipText(true);
}

bool AppMenu::getToolTipsOn() {
  menus::GeneralOptionsPage* general = generalOptions();
  return general && general->toolTip;
}

void AppMenu::setToolTipsOn(bool on) {
  if (menus::GeneralOptionsPage* general = generalOptions()) general->setToolTip(on);
}

void AppMenu::saveGeneralOptions() {
  if (menus::GeneralOptionsPage* general = generalOptions()) general->save();
}

std::u16string AppMenu::getToolTipKeyName() {
  menus::FrontEndManager* frontEnd = m_host->getFrontEndManager();
  auto* controls = frontEnd ? dynamic_cast<menus::IOptionsControlsPage*>(frontEnd->getControlsPage()) : nullptr;
  return controls ? controls->getToolTipKeyName() : std::u16string();
}

void AppMenu::setScoreboardState(int32_t state) {
  if (menus::InGameManager* inGame = m_host->getInGameManager()) inGame->setScoreboardState(state);
}

bool AppMenu::isCapturingKey() {
  const bool capturing = pages().controls && pages().controls->isCapturingKey();
  if (!capturing) m_keyCaptureRunning = false;
  return capturing;
}

bool AppMenu::captureKey(tes2::io::GameInputState& /*state*/) {
  if (!pages().controls) return false;
  // The Return that picked the cell is still down in the first step.
  if (!m_keyCaptureRunning) pages().controls->holdKeysDownNow();
  m_keyCaptureRunning = true;
  return pages().controls->captureInput();
}

bool AppMenu::getShowPassword() { return pages().join && pages().join->getShowPassword(); }

void AppMenu::setPauseMessageShown(bool shown) {
  m_setup.pauseMessageShown = shown;
  if (!shown) m_host->hidePauseMessage();
}

bool AppMenu::getShowLoadingText() {
  JoinPage* join = joinPage();
  return join && join->getShowLoadingText();
}

float AppMenu::getPendingVideoChanges() {
  auto* video = dynamic_cast<menus::VideoOptionsPage*>(pages().videoOptions);
  return video ? static_cast<float>(video->pendingChanges) : 0.0f;
}

void AppMenu::updateHostSelection() {
  if (pages().host) pages().host->refreshLevelPicture();
}

// The restart of "+hostServer 1": the create-game page's settings and map list start the game.
void AppMenu::hostServer() {
  if (pages().host) pages().host->startHostedGame();
}

void AppMenu::joinServer(const std::string& address, bool internet) {
  auto* internetPage = internet ? dynamic_cast<InternetJoinPage*>(pages().internetJoin) : nullptr;
  auto* lanPage = internet ? nullptr : dynamic_cast<LanJoinPage*>(pages().lanJoin);
  if (internetPage) {
    internetPage->connectToServer(address);
  } else if (lanPage) {
    lanPage->connectToLanServer(address);
  } else {
    ORKA_LOG_AT(tes2::DTWarning, __FILE__, __LINE__, "")
        << "No " << (internet ? "internet" : "LAN") << " join page: the join of " << address << " is dropped";
  }
}

menus::IChangeTeamPage* AppMenu::changeTeamPage() const {
  menus::InGameManager* inGame = m_host->getInGameManager();
  return inGame ? inGame->getChangeTeamPage() : nullptr;
}

int32_t AppMenu::getChosenKit() {
  auto* page = dynamic_cast<ChangeTeamPage*>(changeTeamPage());
  return page ? page->getSelectedKit() : 0;
}

bool AppMenu::isChangeTeamPageOpen() {
  menus::IChangeTeamPage* page = changeTeamPage();
  return page && page->coversView();
}

bool AppMenu::isInGameMenuActive() {
  menus::IChangeTeamPage* page = changeTeamPage();
  return page && page->isOpen();
}

tes2::world::IPlayer* AppMenu::getLocalPlayer() {
  return tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
}

// The done key of a waiting player.
void AppMenu::closeInGameMenu() {
  if (menus::IChangeTeamPage* page = changeTeamPage()) page->doneSpawnInterface();
}

bool AppMenu::isInGameMenuSelecting() {
  menus::IChangeTeamPage* page = changeTeamPage();
  return page && page->canChangeKit();
}

bool AppMenu::isChoiceOpen() {
  menus::IChangeTeamPage* page = changeTeamPage();
  if (!page) return false;
  // An offer the player walked away from is withdrawn before it can take his keys.
  if (page->isKitChoiceOffered() && !page->canChangeKit()) page->hideChangeKit();
  return page->isKitChoiceOffered();
}

void AppMenu::chooseEntry() {
  if (menus::IChangeTeamPage* page = changeTeamPage()) page->pickKit(m_chosenKit);
  m_chosenKit = -1;
}

void AppMenu::nextEntry() {
  if (menus::IChangeTeamPage* page = changeTeamPage()) page->nextKit();
}

void AppMenu::previousEntry() {
  if (menus::IChangeTeamPage* page = changeTeamPage()) page->previousKit();
}

void AppMenu::setChangeTeamPageActive(bool active) { setSpawnScreenActive(active); }

bool AppMenu::isBuddy(const std::string& name) {
  menus::IKsHudNode* hud = m_host->getHudNode();
  if (!hud || !tes2::world::g_game) return false;
  for (int32_t id = 0; id < 256; ++id)
    if (m_game.playerExists(id) && m_game.getPlayerName(id) == name) return hud->isBuddy(id);
  return false;
}

bool AppMenu::getLocalizedDialog() { return pages().soundOptions && pages().soundOptions->getLocalizedDialogue(); }

void AppMenu::paintPages(tes2::fx::IFont* /*font*/) { m_host->paint(); }

float AppMenu::getVolumePercent() {
  menus::IMenuSoundOptionsPage* sound = pages().soundOptions;
  if (!sound) return 100.0f;
  return sound->isSoundOff() ? 0.0f : static_cast<float>(sound->getMasterVolumePercent());
}

void AppMenu::update() {
  m_host->update();
  using tes2::world::GSEndGame, tes2::world::GSPlaying, tes2::world::GSPreGame;
  const int32_t status = tes2::world::g_game ? tes2::world::g_game->getGameStatus() : 0;
  // A round that follows a round's end starts with the debriefing down, also
  // straight into play, which the status step's pre-game reset never sees.
  if (status == GSEndGame) {
    m_roundEnded = true;
  } else if (m_roundEnded && (status == GSPreGame || status == GSPlaying)) {
    m_roundEnded = false;
    m_menuHost.startRound();
  }
  // Until the join page runs a loading step nothing else ends the loading
  // menu: once the game runs and the front end is closed, the in-game menus
  // take over. Not while the debriefing holds the loading menu: the two would
  // swap the menu file on every frame without a step.
  DebriefingPage* debriefing = m_menuHost.getDebriefingPage();
  const bool debriefingHolds = status == GSEndGame || (debriefing && debriefing->isShown());
  if (!debriefingHolds && !(pages().join && pages().join->isLoadingActive()) &&
      m_host->requestedMode == menus::KsMenu::c_loading && m_setup.gameRunning && !m_setup.menuShown)
    m_host->setRequestedMode(menus::KsMenu::c_inGame);
}

void AppMenu::drawHud(float frameTime, float /*steps*/, tes2::world::IPlayer* localPlayer,
                      const tes2::Vec3& forward) {
  if (auto* node = dynamic_cast<KsHudNode*>(m_host->getHudNode()); node && localPlayer)
    node->setLocalPlayerId(localPlayer->getId());
  m_host->updateInGameStatus(frameTime, forward);
}

void AppMenu::openMusicStreams() { openMenuMusic(m_setup, *m_host); }

menus::GeneralOptionsPage* AppMenu::generalOptions() const {
  menus::FrontEndManager* frontEnd = m_host->getFrontEndManager();
  return frontEnd ? dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage()) : nullptr;
}

std::string AppMenu::getPlayerName() {
  menus::GeneralOptionsPage* general = generalOptions();
  return general ? general->getPlayerName() : std::string();
}

float AppMenu::getBotPercent(bool campaign) {
  menus::GeneralOptionsPage* general = generalOptions();
  if (!general) return 100.0f;
  return static_cast<float>(campaign ? general->campaignPercentageOfBots : general->skirmishPercentageOfBots);
}

float AppMenu::getCpuPercent(bool campaign) {
  menus::GeneralOptionsPage* general = generalOptions();
  if (!general) return 100.0f;
  return static_cast<float>(campaign ? general->campaignPercentageOfCpu : general->skirmishPercentageOfCpu);
}

void AppMenu::reloadServerSettings(const ServerSettings& settings) {
  if (pages().host) pages().host->showSettings(settings);
}

bool AppMenu::getHostTeamRatios(float& axis, float& allied) {
  menus::HostPage* host = pages().host;
  if (!host) return false;
  axis = static_cast<float>(host->axisTeamRatio);
  allied = static_cast<float>(host->alliedTeamRatio);
  return true;
}

float AppMenu::getCoopAiSkill() { return pages().host ? static_cast<float>(pages().host->coopAiSkill) : 100.0f; }

float AppMenu::getCoopCpuPercent() { return pages().host ? static_cast<float>(pages().host->coopCpu) : 100.0f; }

void AppMenu::startHosting(const std::string& address, int32_t port, bool internet) {
  if (pages().host) pages().host->startReporting(address, port, internet);
}

void AppMenu::stopHosting() {
  if (pages().host) pages().host->stopReporting();
}

void AppMenu::setServerAddressText(const std::string& address) {
  if (pages().host) pages().host->hostAddress = address;
}

menus::SinglePlayerPage* AppMenu::singlePlayer() const {
  menus::FrontEndManager* frontEnd = m_host->getFrontEndManager();
  return frontEnd ? dynamic_cast<menus::SinglePlayerPage*>(frontEnd->getSinglePlayerPage()) : nullptr;
}

JoinPage* AppMenu::joinPage() const {
  menus::FrontEndManager* frontEnd = m_host->getFrontEndManager();
  return frontEnd ? dynamic_cast<JoinPage*>(frontEnd->getJoinPage()) : nullptr;
}

void AppMenu::continueSkirmish() {
  menus::FrontEndManager* frontEnd = m_host->getFrontEndManager();
  if (menus::ISinglePlayerPage* page = frontEnd ? frontEnd->getSinglePlayerPage() : nullptr) page->continueSkirmish();
}

void AppMenu::continueCampaign(const std::string& profile, int32_t campaignId, bool newCampaign) {
  menus::FrontEndManager* frontEnd = m_host->getFrontEndManager();
  if (menus::ISinglePlayerPage* page = frontEnd ? frontEnd->getSinglePlayerPage() : nullptr)
    page->continueCampaign(profile, campaignId, newCampaign);
}

int32_t AppMenu::getSinglePlayerTeam() {
  menus::SinglePlayerPage* page = singlePlayer();
  return page ? page->getTeam() : 0;
}

// The page's selection says campaign while a campaign session is on.
bool AppMenu::isCampaignPlayed() {
  menus::SinglePlayerPage* page = singlePlayer();
  std::string level;
  bool campaign = false;
  return page && page->getSelectedLevel(level, campaign) && campaign;
}

void AppMenu::setCrossHairCenterPoint(bool on) {
  AppMessagePageHost::showCrossHairCentre(m_host->getInGameManager(), on);
}

void AppMenu::setJoinPassword(const std::string& password) {
  if (JoinPage* join = joinPage()) join->setPassword(password);
}

// 1 and 2: the server wants a (new) password; the prompt shows.
void AppMenu::setConnectionError(int32_t error) {
  if (JoinPage* join = joinPage()) join->setShowPassword(error);
}

void AppMenu::setJoinFailure(int32_t failure) {
  if (JoinPage* join = joinPage()) join->setShowFailedToJoin(failure);
}

void AppMenu::reportDisconnect(int32_t reason) {
  if (JoinPage* join = joinPage()) join->reportDisconnect(reason);
}

void AppMenu::rejoinServer(const std::string& address) {
  if (JoinPage* join = joinPage()) join->join(address);
}

void AppMenu::showWaitingForServer() {
  if (JoinPage* join = joinPage()) join->showWaitingForServer();
}

void AppMenu::showLoading(const std::string& address) {
  if (JoinPage* join = joinPage()) {
    join->setPendingAddress(address);
    join->setShowLoadingText(true);
  }
}

// Each drawn loading frame: the page's progress, its Escape and its look.
void AppMenu::setLoadingProgress(float percent, float seconds) {
  if (JoinPage* join = joinPage()) join->updateLoading(percent, seconds);
}

std::unique_ptr<IKsMenu> makeAppMenu(Setup& setup, bool graphicalClient) {
  if (!graphicalClient) return setup.dedicated ? std::make_unique<ServerMenu>(setup) : nullptr;
  if (setup.useMenu) {
    if (tes2::menu::fileExists("menu/Fraymark")) return std::make_unique<AppMenu>(setup);
    ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << "The mod has no menu/Fraymark: the menus show nothing";
  }
  return std::unique_ptr<IKsMenu>(createMenu(true));
}

}  // namespace orka::ks
