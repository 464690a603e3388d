#include "menus/SinglePlayerMenuHosts.h"

#include "game/module/CampaignStatistics.h"
#include "menus/KsMenu.h"

namespace orka::ks {

menus::LevelStatistics levelStatisticsOf(const CampaignStatistics& record) {
  menus::LevelStatistics out;
  out.score = record.score;
  out.kills = record.kills;
  out.deaths = record.deaths;
  out.victoryType = record.victoryType;
  out.winner = record.winner;
  out.vehiclesDestroyed = record.vehicleDestroyed;
  out.bulletsFired = record.bulletsFired;
  out.bulletsGivingDamage = record.bulletsGivingDamage;
  return out;
}

// ---- single-player pages ----

menus::KsMenu* KsMenuSinglePlayerHost::host() const { return m_menu ? m_menu : menus::menu(); }

int32_t KsMenuSinglePlayerHost::getSessionKind() {
  menus::KsMenu* menu = host();
  return menu ? menu->sessionKind : -1;
}

void KsMenuSinglePlayerHost::setSessionKind(int32_t kind) {
  if (menus::KsMenu* menu = host()) menu->sessionKind = kind;
}

void KsMenuSinglePlayerHost::setRequestedMode(int32_t mode) {
  if (menus::KsMenu* menu = host()) menu->requestedMode = mode;
}

void KsMenuSinglePlayerHost::setLevelName(const std::string& name) {
  if (menus::KsMenu* menu = host()) menu->loadingTextKey = name;
}

void KsMenuSinglePlayerHost::playMenuOk() {
  if (menus::KsMenu* menu = host()) menu->playMenuOkSound();
}

void KsMenuSinglePlayerHost::playMenuCancel() {
  if (menus::KsMenu* menu = host()) menu->playMenuCancelSound();
}

void KsMenuSinglePlayerHost::playMenuHighLight() {
  if (menus::KsMenu* menu = host()) menu->playMenuHighLightSound();
}

void KsMenuSinglePlayerHost::playMenuStartGame() {
  if (menus::KsMenu* menu = host()) menu->playMenuStartGameSound();
}

void KsMenuSinglePlayerHost::clearMessages() {
  if (menus::KsMenu* menu = host()) menu->clearMessages();
}

void KsMenuSinglePlayerHost::hidePauseMessage() {
  if (menus::KsMenu* menu = host()) menu->hidePauseMessage();
}

void KsMenuSinglePlayerHost::setPendingCampaignStart() {
  if (menus::KsMenu* menu = host()) menu->pendingSinglePlayerStart = true;
}

void KsMenuSinglePlayerHost::leaveGame() {
  if (menus::KsMenu* menu = host()) menu->leaveGame();
}

void KsMenuSinglePlayerHost::stopMenuMusic() {
  if (menus::KsMenu* menu = host()) menu->stopMenuMusic();
}

void KsMenuSinglePlayerHost::playMenuMusic(int32_t music) {
  if (menus::KsMenu* menu = host()) menu->playMenuMusic(music);
}

// ---- campaign page ----

menus::KsMenu* KsMenuCampaignHost::host() const { return m_menu ? m_menu : menus::menu(); }

std::string KsMenuCampaignHost::getProfileName() {
  menus::KsMenu* menu = host();
  menus::IMenuProfilePage* profile = menu ? menu->getPages().profile : nullptr;
  return profile ? profile->getProfileName() : std::string();
}

int32_t KsMenuCampaignHost::getSessionKind() {
  menus::KsMenu* menu = host();
  return menu ? menu->sessionKind : -1;
}

void KsMenuCampaignHost::setSessionKind(int32_t kind) {
  if (menus::KsMenu* menu = host()) menu->sessionKind = kind;
}

void KsMenuCampaignHost::playMenuOk() {
  if (menus::KsMenu* menu = host()) menu->playMenuOkSound();
}

void KsMenuCampaignHost::playMenuCancel() {
  if (menus::KsMenu* menu = host()) menu->playMenuCancelSound();
}

void KsMenuCampaignHost::playMenuHighLight() {
  if (menus::KsMenu* menu = host()) menu->playMenuHighLightSound();
}

void KsMenuCampaignHost::playMenuMusic(int32_t music) {
  if (menus::KsMenu* menu = host()) menu->playMenuMusic(music);
}

void KsMenuCampaignHost::stopMenuMusic() {
  if (menus::KsMenu* menu = host()) menu->stopMenuMusic();
}

bool KsMenuCampaignHost::takeDebriefingMusic() {
  menus::KsMenu* menu = host();
  if (!menu || !menu->debriefingMusic) return false;
  menu->debriefingMusic = false;
  return true;
}

void KsMenuCampaignHost::setInterface(int32_t interfaceId) {
  if (menus::KsMenu* menu = host()) menu->navigate = interfaceId;
}

void KsMenuCampaignHost::showLoadingMenu() {
  if (menus::KsMenu* menu = host()) menu->requestedMode = menus::KsMenu::c_loading;
}

void KsMenuCampaignHost::showFrontEnd() {
  if (menus::KsMenu* menu = host()) {
    menu->inGameMark = false;
    menu->requestedMode = menus::KsMenu::c_frontEnd;
  }
}

void KsMenuCampaignHost::setLevelName(const std::string& name) {
  if (menus::KsMenu* menu = host()) menu->loadingTextKey = name;
}

std::u16string KsMenuCampaignHost::lookupText(const std::string& key) {
  menus::KsMenu* menu = host();
  return menu ? menu->lookupText(key) : menus::KsMenu::toWideString(key);
}

bool KsMenuCampaignHost::loadLevelStatistics(const std::string& profile, int32_t campaignId,
                                             const std::string& folder, menus::LevelStatistics& statistics) {
  menus::KsMenu* menu = host();
  if (!menu) return false;
  const bool ran = menu->loadLevelStatistics(profile, campaignId, folder);
  statistics = levelStatisticsOf(menu->playerStats);
  return ran;
}

void KsMenuCampaignHost::clearMessages() {
  if (menus::KsMenu* menu = host()) menu->clearMessages();
}

std::string KsMenuCampaignHost::getTeamPicture(int32_t team) {
  menus::KsMenu* menu = host();
  if (!menu || (team != 1 && team != 2)) return {};
  return menu->teamPictures[static_cast<size_t>(team - 1)];
}

}  // namespace orka::ks
