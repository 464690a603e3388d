#include "menus/PageManagers.h"

namespace orka::menus {

namespace {
FrontEndManager* g_frontEndManager = nullptr;
InGameManager* g_inGameManager = nullptr;
}  // namespace

FrontEndManager* frontEndManager() { return g_frontEndManager; }
InGameManager* inGameManager() { return g_inGameManager; }

// ---- FrontEndManager ----

FrontEndManager::FrontEndManager(IFrontEndPageFactory* pageFactory) {
  g_frontEndManager = this;
  if (!pageFactory) return;
  IFrontEndPageFactory& factory = *pageFactory;
  m_profile = factory.createProfilePage();
  m_generalOptions = factory.createGeneralOptionsPage();
  m_soundOptions = factory.createSoundOptionsPage();
  m_videoOptions = factory.createVideoOptionsPage();
  m_controls = factory.createControlsOptionsPage();
  m_host = factory.createHostPage();
  m_serverInfo = factory.createServerInfoPage();
  m_internetJoin = factory.createInternetJoinPage(m_serverInfo.get());
  m_lanJoin = factory.createLanJoinPage(m_serverInfo.get());
  m_singlePlayer = factory.createSinglePlayerPage();
  m_customGame = factory.createCustomGamePage();
  m_filter = factory.createFilterPage();
  m_join = factory.createJoinPage();
}

FrontEndManager::~FrontEndManager() {
  m_profile.reset();
  m_generalOptions.reset();
  m_soundOptions.reset();
  m_videoOptions.reset();
  m_controls.reset();
  m_host.reset();
  m_serverInfo.reset();
  m_internetJoin.reset();
  m_lanJoin.reset();
  m_singlePlayer.reset();
  m_customGame.reset();
  m_filter.reset();
  m_join.reset();
  if (g_frontEndManager == this) g_frontEndManager = nullptr;
}

MenuPage* FrontEndManager::getPage(int index) const {
  switch (index) {
    case 0: return m_profile.get();
    case 1: return m_generalOptions.get();
    case 2: return m_soundOptions.get();
    case 3: return m_videoOptions.get();
    case 4: return m_controls.get();
    case 5: return m_host.get();
    case 6: return m_serverInfo.get();
    case 7: return m_internetJoin.get();
    case 8: return m_lanJoin.get();
    case 9: return m_singlePlayer.get();
    case 10: return m_customGame.get();
    case 11: return m_filter.get();
    case 12: return m_join.get();
    default: return nullptr;
  }
}

void FrontEndManager::fillPages(KsMenuPages& pages) const {
  pages.profile = m_profile.get();
  pages.generalOptions = m_generalOptions.get();
  pages.soundOptions = m_soundOptions.get();
  pages.videoOptions = m_videoOptions.get();
  pages.controls = m_controls.get();
  pages.host = m_host.get();
  pages.internetJoin = m_internetJoin.get();
  pages.lanJoin = m_lanJoin.get();
  pages.singlePlayer = m_singlePlayer.get();
  pages.campaign = m_singlePlayer ? m_singlePlayer->getCampaignPage() : nullptr;
  pages.skirmish = m_singlePlayer ? m_singlePlayer->getSkirmishPage() : nullptr;
  pages.customGame = m_customGame.get();
  pages.filter = m_filter.get();
  pages.join = m_join.get();
}

void FrontEndManager::setSystem(glyx::System* system) {
  m_system = system;
  for (int i = 0; i < c_pageCount; ++i) {
    if (MenuPage* page = getPage(i)) page->setSystem(system);
  }
}

bool FrontEndManager::registerData() {
  for (int i = 0; i < c_pageCount; ++i) {
    if (MenuPage* page = getPage(i)) page->registerData();
  }
  return true;
}

bool FrontEndManager::registerFunctions() {
  for (int i = 0; i < c_pageCount; ++i) {
    if (MenuPage* page = getPage(i)) page->registerFunctions();
  }
  return true;
}

void FrontEndManager::linkPages() {
  if (m_serverInfo) m_serverInfo->linkPages();
}

void FrontEndManager::update(int32_t value) {
  if (m_soundOptions) m_soundOptions->update(value);
  if (m_videoOptions) m_videoOptions->update(value);
}

void FrontEndManager::loadProfile() {
  if (m_profile) m_profile->loadProfile();
}

void FrontEndManager::selectProfile(const std::string& name) {
  if (m_profile) m_profile->selectProfile(name);
}

std::string FrontEndManager::getProfileName() { return m_profile ? m_profile->getProfileName() : std::string(); }

bool FrontEndManager::isProfileFlagSet() { return m_profile && m_profile->isProfileFlagSet(); }

bool FrontEndManager::isProfileViewShown() {
  return m_profile && (m_profile->isProfileFlagSet() || m_profile->isMainProfileShown());
}

// ---- InGameManager ----

InGameManager::InGameManager(IInGamePageFactory* pageFactory) {
  g_inGameManager = this;
  if (!pageFactory) return;
  IInGamePageFactory& factory = *pageFactory;
  // The primary ammunition page first: a factory hands it to the two after it.
  m_primaryAmmo = factory.createPrimaryAmmoPage();
  m_soldierAmmo = factory.createSoldierAmmoPage();
  m_ammo = factory.createAmmoPage();
  m_crossHair = factory.createCrossHairPage();
  m_overheat = factory.createOverheatPage();
  m_weapon = factory.createWeaponPage();
  m_soldier = factory.createSoldierPage(m_soldierAmmo.get(), m_crossHair.get(), m_overheat.get());
  m_vehicle = factory.createVehiclePage(m_ammo.get(), m_crossHair.get(), m_overheat.get());
  m_radio = factory.createRadioPage();
  m_toolTip = factory.createToolTipPage();
  m_changeTeam = factory.createChangeTeamPage();
  m_infoMenu = factory.createInfoMenuPage();
  m_debriefing = factory.createDebriefingPage();
  m_scoreboard = factory.createScoreboardPage();
  m_ticket = factory.createTicketPage();
  m_message = factory.createMessagePage();
}

InGameManager::~InGameManager() {
  m_primaryAmmo.reset();
  m_soldierAmmo.reset();
  m_ammo.reset();
  m_crossHair.reset();
  m_overheat.reset();
  m_weapon.reset();
  m_soldier.reset();
  m_vehicle.reset();
  m_radio.reset();
  m_toolTip.reset();
  m_changeTeam.reset();
  m_infoMenu.reset();
  m_debriefing.reset();
  m_scoreboard.reset();
  m_ticket.reset();
  m_message.reset();
  if (g_inGameManager == this) g_inGameManager = nullptr;
}

template <class Visit>
void InGameManager::forEachPage(bool radioFirst, Visit visit) {
  MenuPage* const toolTip = m_toolTip.get();
  MenuPage* const radio = m_radio.get();
  MenuPage* const pages[] = {m_soldier.get(),     m_vehicle.get(),    m_primaryAmmo.get(),
                             m_soldierAmmo.get(), m_ammo.get(),       m_crossHair.get(),
                             m_overheat.get(),    m_weapon.get(),     radioFirst ? radio : toolTip,
                             radioFirst ? toolTip : radio,            m_changeTeam.get(),
                             m_infoMenu.get(),    m_debriefing.get(), m_scoreboard.get(),
                             m_ticket.get(),      m_message.get()};
  for (MenuPage* page : pages) {
    if (page) visit(*page);
  }
}

void InGameManager::setSystem(glyx::System* system) {
  m_system = system;
  forEachPage(true, [system](MenuPage& page) { page.setSystem(system); });
}

bool InGameManager::registerData() {
  forEachPage(false, [](MenuPage& page) { page.registerData(); });
  return true;
}

bool InGameManager::registerFunctions() {
  forEachPage(false, [](MenuPage& page) { page.registerFunctions(); });
  return true;
}

void InGameManager::update(tes2::world::IObject* object) {
  if (m_primaryAmmo) m_primaryAmmo->update(object);
  if (m_soldierAmmo) m_soldierAmmo->update(object);
  if (m_ammo) m_ammo->update(object);
  if (m_crossHair) m_crossHair->update(object);
  if (m_overheat) m_overheat->update(object);
  if (m_weapon) m_weapon->update(nullptr);
  if (m_toolTip) m_toolTip->update(object);
  if (m_radio) m_radio->update(object);
  if (m_changeTeam) m_changeTeam->update(object);
}

void InGameManager::fillPages(KsMenuPages& pages) const {
  pages.changeTeam = m_changeTeam.get();
  pages.debriefing = m_debriefing.get();
  pages.scoreboard = m_scoreboard.get();
  pages.info = m_infoMenu.get();
}

IScoreboardPage* InGameManager::setScoreboardState(int32_t state) {
  if (m_scoreboard) m_scoreboard->setState(state);
  return m_scoreboard.get();
}

void InGameManager::setSoldierAndVehicleIcons(bool on) { setSoldierAndVehicleIconValue(on ? 1 : 0); }

int32_t InGameManager::setSoldierAndVehicleIconValue(int32_t value) {
  if (m_soldierAmmo) m_soldierAmmo->setIconValue(value);
  if (m_ammo) m_ammo->setIconValue(value);
  return value;
}

int32_t InGameManager::getSoldierOrVehicleIconValue(bool soldier) {
  IAmmoPage* page = soldier ? m_soldierAmmo.get() : m_ammo.get();
  return page ? page->getIconValue() : 0;
}

int32_t InGameManager::setCrossHairValue(int32_t value) {
  if (m_soldier) m_soldier->setCrossHairValue(value);
  if (m_vehicle) m_vehicle->setCrossHairValue(value);
  return value;
}

void InGameManager::setSoldierAndVehicleAmmoFlag(bool flag) {
  if (m_soldierAmmo) m_soldierAmmo->setAmmoFlag(flag);
  if (m_ammo) m_ammo->setAmmoFlag(flag);
}

bool InGameManager::getSoldierOrVehicleAmmoFlag(bool soldier) {
  IAmmoPage* page = soldier ? m_soldierAmmo.get() : m_ammo.get();
  return page && page->getAmmoFlag();
}

bool InGameManager::flagVehicleAmmoPage() { return m_vehicle && m_vehicle->flagAmmoPage(); }

}  // namespace orka::menus
