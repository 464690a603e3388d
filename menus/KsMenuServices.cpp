// The menu host's message boxes, session exits and smaller services.
#include "menus/KsMenu.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/menu/Tes2System.h"
#include "glyx/StringData.h"
#include "menus/HostPage.h"
#include "menus/KsEditData.h"
#include "menus/LevelList.h"
#include "platform/sys/WebPage.h"

namespace orka::menus {

namespace {

bool hasControlCharacter(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// One folder or file name: the save path is run as a script.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && !hasControlCharacter(name);
}

}  // namespace

// ---- message boxes ----

void KsMenu::showErrorText(const std::string& key) {
  showJoinErrorText(key);
  showErrorTextValue = 1;
}

void KsMenu::showJoinErrorText(const std::string& key) {
  stopTextEditing();
  showErrorTextValue = 2;
  errorText = lookupText(key);
  if (errorTextData && m_system) errorTextData->setWstring(*m_system, errorText.c_str());
}

void KsMenu::showInfoText(const std::string& key) {
  stopTextEditing();
  showInfoTextValue = 1;
  infoText = lookupText(key);
  if (infoTextData && m_system) infoTextData->setWstring(*m_system, infoText.c_str());
}

void KsMenu::showConfirmText(const std::string& key) {
  showInfoText(key);
  showInfoTextValue = 2;
}

void KsMenu::showJoinInfoText(const std::string& key) {
  showInfoText(key);
  showInfoTextValue = 3;
}

void KsMenu::hideInfoText() { showInfoTextValue = 0; }

void KsMenu::hideInfoAndErrorText() {
  showInfoTextValue = 0;
  showErrorTextValue = 0;
}

void KsMenu::stopTextEditing() {
  if (m_system) {
    for (glyx::KsEditData* data : {confirmEditJoinServerIp, confirmEditJoinServerPort, confirmEditPlayerName,
                                   confirmEditProfileName, playerNameEditData, serverNameEditData, passwordEditData}) {
      if (data) data->clearFlag(*m_system);
    }
  }
  if (m_pages.filter) m_pages.filter->stopEditing();
  if (editDataInt) {
    editDataInt->intNodes = true;
    if (m_system) editDataInt->stopEditingAll(*m_system);
  }
}

// ---- session exits ----

bool KsMenu::disconnect() {
  if (sessionKind == 0 || sessionKind == 1 || sessionKind == 3 || sessionKind == 4) {
    // A game of our own: start afresh on the page the session began from.
    const int32_t page = sessionKind == 0 ? 0 : sessionKind == 3 ? 3 : 1;
    if (m_links.application) m_links.application->restartKestalexe("+goToInterface " + std::to_string(page), "");
    return true;
  }
  if (m_links.sound) m_links.sound->setSoundGroupVolume("Default", 0.0f);
  showDisconnect = 0;
  sessionKind = -1;
  // Leaving on purpose is no connection error.
  if (m_pages.join) m_pages.join->suppressNextConnectionError();
  if (m_links.game) {
    m_links.game->disconnectClient(1);
    m_links.game->clearClientErrorSuppression();
  }
  return true;
}

bool KsMenu::playIntro() {
  stopMenuMusic();
  movieRunning = true;
  IMenuApplication* application = m_links.application;
  if (application && application->hasDisplay()) {
    const std::string path = application->getIntroMoviePath();
    application->playMovie(path.empty() ? "Movies/intro.bik" : path);
  }
  return true;
}

// ---- web pages ----

bool KsMenu::rentAServer() {
  const std::string address = m_links.application ? m_links.application->getRentAServerUrl() : std::string();
  // Any script may set the rental address: only a plain web address reaches the browser.
  if (platform::isWebAddress(address)) {
    if (!platform::openWebPage(address)) ORKA_LOG(tes2::DTError) << "Cannot open the web page " << address;
  } else {
    ORKA_LOG(tes2::DTError) << "RentAServer: not a web address, not opened: " << address;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  if (m_pages.internetJoin) m_pages.internetJoin->saveServerList();
  if (m_links.application) m_links.application->setQuitRequest();
  return true;
}

bool KsMenu::splashscreenUrl() {
  // There is no promotional page to open; the rest goes on as for the rental page.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  if (m_pages.internetJoin) m_pages.internetJoin->saveServerList();
  if (m_links.application) m_links.application->setQuitRequest();
  return true;
}

// ---- campaign save ----

void KsMenu::resetCampaignProgress() {
  campaignCounters.fill(0);
  campaignIndexA = -1;
  campaignIndexB = -1;
  campaignLevelsPlayed.clear();
  campaignLevelsWon.clear();
  campaignLevelsLost.clear();
}

bool KsMenu::loadCampaignSave(const std::string& profile, int32_t campaignId, const std::string& saveName) {
  resetCampaignProgress();
  // A name already in the record keeps its first count, so a second save would not replace it.
  playerStats = {};
  if (!isPlainName(profile) || !isPlainName(saveName)) {
    ORKA_LOG(tes2::DTError) << "Campaign save refused: profile \"" << profile << "\", save \"" << saveName
                            << "\" must each be one plain name";
    return false;
  }
  if (!m_links.application) return false;
  const std::string path = "save/" + profile + "/" + std::to_string(campaignId) + "/" + saveName + ".con";
  return m_links.application->runScript(m_links.application->getReadableSettingsFile(path));
}

bool KsMenu::loadLevelStatistics(const std::string& profile, int32_t campaignId, const std::string& levelFolder) {
  playerStats = {};
  // Unset until the file gives them, so that a file without statistics lines reads as none.
  playerStats.victoryType = -1;
  playerStats.winner = -1;
  if (!isPlainName(profile) || !isPlainName(levelFolder)) {
    ORKA_LOG(tes2::DTError) << "Level statistics refused: profile \"" << profile << "\", level \"" << levelFolder
                            << "\" must each be one plain name";
    return false;
  }
  if (!m_links.application) return false;
  const std::string path = "save/" + profile + "/" + std::to_string(campaignId) + "/" + levelFolder + ".con";
  const ks::CampaignStatistics unset = playerStats;
  if (!m_links.application->runScript(m_links.application->getReadableSettingsFile(path))) return false;
  return playerStats != unset;
}

// ---- voice language ----

std::string KsMenu::getVoiceLanguage(const std::string& templateName) {
  IMenuSoundOptionsPage* sound = m_pages.soundOptions;
  std::string language = getVoiceLanguageName();
  if (sound && !sound->getLocalizedDialogue() && m_links.game) {
    std::string own;
    if (m_links.game->getTemplateVoiceLanguage(templateName, own)) language = own;
  }
  return language;
}

// ---- console printers ----

void KsMenu::printIp() {
  if (!m_links.game || !m_links.game->hasLocalPlayer() || !m_links.application) return;
  if (m_pages.host) m_links.application->printToConsole(m_pages.host->hostAddress);
}

void KsMenu::printLevelName() {
  if (!m_links.game || !m_links.game->hasLocalPlayer() || !m_links.application) return;
  LevelList* list = m_levelList ? m_levelList : levelList();
  if (list && list->getCurrent()) m_links.application->printToConsole(list->getCurrent()->displayName);
}

void KsMenu::printServerName() {
  if (!m_links.game || !m_links.game->hasLocalPlayer() || !m_links.application) return;
  if (m_pages.host) m_links.application->printToConsole(m_pages.host->serverName);
}

void KsMenu::forgetPlayer(int32_t playerId) {
  m_chat.removeFromIgnoreList(playerId);
  if (m_hudNode) m_hudNode->forgetBuddy(playerId);
}

}  // namespace orka::menus
