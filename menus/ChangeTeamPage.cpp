#include "menus/ChangeTeamPage.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "glyx/StringData.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/OptionsPageHosts.h"

namespace orka::ks {

namespace {

constexpr const char* c_kitCountNames[ChangeTeamPage::c_kits] = {"NrOfScout", "NrOfAssault", "NrOfAT", "NrOfMedic",
                                                                 "NrOfEngineer"};
constexpr int32_t c_kitHoverSound = 3, c_kitSelectSound = 4, c_selectSound = 1, c_okSound = 5,
                  c_highLightSound = 8;

}  // namespace

ChangeTeamPage::ChangeTeamPage(const Links& links) : m_links(links) {}

ChangeTeamPage::~ChangeTeamPage() = default;

menus::KsMenu* ChangeTeamPage::menu() const { return m_links.menu ? m_links.menu : menus::menu(); }

menus::InGameManager* ChangeTeamPage::pages() const {
  return m_links.pages ? m_links.pages : menus::inGameManager();
}

KsHudNode* ChangeTeamPage::hudNode() const {
  menus::KsMenu* host = menu();
  return host ? dynamic_cast<KsHudNode*>(host->getHudNode()) : nullptr;
}

void ChangeTeamPage::setHudFlag(bool on) {
  if (menus::KsMenu* host = menu()) host->hudFlag = on;
}

void ChangeTeamPage::playSound(int32_t trigger) {
  if (menus::KsMenu* host = menu()) host->playMenuSound(trigger, true);
}

// ---- registration ----

bool ChangeTeamPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerBoolData(system, &m_showChangeTeam, "ShowChangeTeam", c_teamPath);
  registerIntData(system, &m_teamChangeCount, "AllowTeamChange", c_teamPath);
  registerIntData(system, &m_newTeam, "NewTeam", c_teamPath);
  registerBoolData(system, &m_showSpawnText, "ShowSpawnText", "");
  m_spawnTextData = registerWstringData(system, m_spawnText, "SpawnText", "");
  registerBoolData(system, &m_showLostSpawnPoint, "ShowLostSpawnPoint", "");
  registerBoolData(system, &m_isAlive, "IsAlive", c_kitPath);
  registerIntData(system, &m_selectedKit, "SelectedKit", c_kitPath);
  registerIntData(system, &m_gameKit, "GameKit", c_kitPath);
  registerIntData(system, &m_showKit, "ShowKit", c_kitPath);
  registerBoolData(system, &m_showChangeKit, "ShowChangeKit", c_kitPath);
  for (int32_t i = 0; i < c_kits; ++i) registerIntData(system, &m_kitCount[i], c_kitCountNames[i], c_kitPath);
  for (int32_t i = 0; i < c_kits; ++i) {
    const std::string number = std::to_string(i + 1);
    m_iconData[i] = registerStringData(system, m_kitTexts[i].icon, "KitIcon" + number, c_iconPath);
    m_nameData[i] = registerStringData(system, m_kitTexts[i].name, "KitName" + number, c_stringPath);
    m_activeNameData[i] =
        registerStringData(system, m_kitTexts[i].activeName, "ActiveKitName" + number, c_stringPath);
  }
  return true;
}

bool ChangeTeamPage::registerFunctions() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  menus::registerPageFunction(system, "OnKitMouseOver", this, &ChangeTeamPage::onKitMouseOver, c_kitPath);
  menus::registerPageFunction(system, "OnKitSelect", this, &ChangeTeamPage::onKitSelect, c_kitPath);
  menus::registerPageFunction(system, "OnSpawnButtonMouseOver", this, &ChangeTeamPage::onSpawnButtonMouseOver,
                              c_kitPath);
  menus::registerPageFunction(system, "ChangeTeam", this, &ChangeTeamPage::changeTeam, c_teamPath);
  menus::registerPageFunction(system, "DoneSpawnInterface", this, &ChangeTeamPage::doneSpawnInterface, c_kitPath);
  menus::registerPageFunction(system, "CloseSpawnInterface", this, &ChangeTeamPage::closeSpawnInterface, c_kitPath);
  menus::registerPageFunction(system, "Suicide", this, &ChangeTeamPage::suicide, c_kitPath);
  return true;
}

// ---- opening and closing ----

void ChangeTeamPage::setActive(bool active) {
  if (active == m_active) return;
  m_active = active;
  ORKA_LOG(tes2::DTLog) << (active ? "Spawn screen opened" : "Spawn screen closed");
  menus::InGameManager* manager = pages();
  menus::IVehiclePage* vehicle = manager ? manager->getVehiclePage() : nullptr;
  menus::IRadioPage* radio = manager ? manager->getRadioPage() : nullptr;
  auto* toolTip = manager ? dynamic_cast<menus::IToolTipPage*>(manager->getToolTipPage()) : nullptr;
  if (active) {
    m_savedVehicleIcon = vehicle && vehicle->isVisible();
    if (vehicle) vehicle->hide();
    m_savedRadioToolTip = m_links.host && m_links.host->getRadioToolTipOption();
    if (toolTip) toolTip->setShowRadioToolTip(false);
    if (radio) radio->setSpawnScreenActive(true);
  } else {
    if (vehicle) {
      if (m_savedVehicleIcon) vehicle->show();
      else vehicle->hide();
    }
    if (radio) radio->setSpawnScreenActive(false);
    if (toolTip) toolTip->setShowRadioToolTip(m_savedRadioToolTip);
  }
}

bool ChangeTeamPage::coversView() {
  menus::KsMenu* host = menu();
  return m_active && host && host->isInGameOrLoadingMenu() && !(m_links.host && m_links.host->renderWhenSpawnMenu());
}

// ---- the frame ----

void ChangeTeamPage::update(tes2::world::IObject* /*object*/) {
  IChangeTeamPageHost* host = m_links.host;
  menus::InGameManager* manager = pages();
  menus::IHudPage* weapon = manager ? manager->getWeaponPage() : nullptr;
  menus::IHudPage* soldier = manager ? manager->getSoldierPage() : nullptr;
  menus::IHudPage* vehicle = manager ? manager->getVehiclePage() : nullptr;
  menus::IHudPage* radio = manager ? manager->getRadioPage() : nullptr;
  if (!m_active) {
    m_showKit = 0;
    if (host && host->hasLocalPlayer() && host->isLocalPlayerAlive()) {
      menus::IHudPage* display = host->isLocalPlayerOnFoot() ? weapon : vehicle;
      if (display) display->show();
      if (soldier) soldier->show();
    }
    setHudFlag(true);
    return;
  }
  // The screen waits until the map has almost opened; without a map it does not wait.
  if (KsHudNode* node = hudNode(); node && node->getMapBlend() <= c_mapOpenBlend) {
    setHudFlag(true);
    return;
  }
  if (host) host->applyScreenMouse();
  const bool local = host && host->hasLocalPlayer();
  if (local) m_showKit = host->getLocalTeam();
  menus::KsMenu* menuHost = menu();
  m_showChangeTeam = !(menuHost && menuHost->isSinglePlayer());
  if (weapon) weapon->hide();
  if (soldier) soldier->hide();
  setHudFlag(false);
  if (radio) radio->hide();
  countKits();
  refreshKitTexts();
}

void ChangeTeamPage::countKits() {
  m_kitCount.fill(0);
  IChangeTeamPageHost* host = m_links.host;
  if (!host || !host->hasLocalPlayer()) return;
  const int32_t team = host->getLocalTeam();
  for (const SpawnScreenPlayer& player : host->getPlayers()) {
    if (player.local || player.team != team || !player.soldierTemplate) continue;
    if (player.kit >= 0 && player.kit < c_kits) ++m_kitCount[player.kit];
  }
}

void ChangeTeamPage::refreshKitTexts() {
  IChangeTeamPageHost* host = m_links.host;
  if (!host || !host->hasLocalPlayer()) return;
  const int32_t team = host->getLocalTeam();
  for (int32_t i = 0; i < c_kits; ++i) {
    std::string templateName;
    KitSlotTexts texts;
    // A slot without entry or template keeps what it showed.
    if (!host->findKitTemplate(team * 256 + i, templateName) || !host->readKitTexts(templateName, i, texts)) continue;
    if (m_system) {
      menus::setDataString(*m_system, m_iconData[i], texts.icon);
      menus::setDataString(*m_system, m_nameData[i], texts.name);
      menus::setDataString(*m_system, m_activeNameData[i], texts.activeName);
    }
    m_kitTexts[i] = texts;
  }
}

void ChangeTeamPage::updateSpawnText(float frameTime) {
  IChangeTeamPageHost* host = m_links.host;
  if (!host) return;
  m_showSpawnText = !m_showLostSpawnPoint;
  const bool chosen = host->hasChosenSpawnPoint();
  // The click on the map is the choice a player sees: the text follows it at
  // once, not only once the game was handed the group when he pressed done.
  m_spawnText = host->lookupWide(m_selectedSpawnPoint != 0 ? "RESPAWN_SPAWN_POINT_SELECTED"
                                                           : "RESPAWN_SPAWN_POINT_NOT_SELECTED");
  if (m_system && m_spawnTextData) menus::setDataWstring(*m_system, m_spawnTextData, m_spawnText);

  KsHudNode* node = hudNode();
  const int32_t hovered = node ? node->getHoveredSpawnGroup() : 0;
  int32_t owner = 0;
  if (hovered != 0 && host->getSpawnGroupTeam(hovered, owner) && owner != host->getLocalTeam() &&
      !m_showLostSpawnPoint && !m_closedByPlayer) {
    setActive(true);
    m_showLostSpawnPoint = true;
    m_selectedSpawnPoint = 0;
  }
  if (m_openWhenDelayEnds && m_openDelay < 0 && !chosen) {
    m_openDelay = 0;
    m_openWhenDelayEnds = false;
    setActive(true);
    return;
  }
  if (m_openDelay >= 0 && host->gameExists() && host->getGameStatus() != c_gamePaused) m_openDelay -= frameTime;
}

// ---- GUI functions ----

bool ChangeTeamPage::onKitMouseOver() {
  playSound(c_kitHoverSound);
  return true;
}

bool ChangeTeamPage::onKitSelect() {
  playSound(c_kitSelectSound);
  return true;
}

bool ChangeTeamPage::onSpawnButtonMouseOver() {
  playSound(c_highLightSound);
  return true;
}

bool ChangeTeamPage::changeTeam() {
  IChangeTeamPageHost* host = m_links.host;
  if (host && host->hasLocalPlayer() && host->getLocalTeam() == m_newTeam) return false;
  ++m_teamChangeCount;
  if (host && host->requestTeamChange(m_newTeam)) {
    m_selectedSpawnPoint = 0;
    if (KsHudNode* node = hudNode()) node->clearHoveredSpawnGroup();
  }
  return true;
}

bool ChangeTeamPage::doneSpawnInterface() {
  playSound(c_okSound);
  m_closedByPlayer = false;
  setActive(false);
  IChangeTeamPageHost* host = m_links.host;
  if (host && host->hasLocalPlayer() && !host->isLocalPlayerAlive()) {
    // The kit goes to the player first: the node's own kit hand-over then finds it in place.
    host->setSpawnKit(m_selectedKit);
    m_gameKit = m_selectedKit;
    if (KsHudNode* node = hudNode()) {
      node->applySpawnSelection();
      m_selectedSpawnPoint = node->getChosenSpawnGroup();
    }
  }
  if (host) host->holdInput(c_holdSteps);
  m_reopenAfterRespawnDelay = false;
  return true;
}

bool ChangeTeamPage::closeSpawnInterface() {
  playSound(c_okSound);
  m_closedByPlayer = true;
  setActive(false);
  if (m_links.host) m_links.host->holdInput(c_holdSteps);
  m_openWhenDelayEnds = false;
  m_reopenAfterRespawnDelay = false;
  return true;
}

bool ChangeTeamPage::suicide() {
  if (m_links.host) m_links.host->killLocalPlayer();
  playSound(c_okSound);
  return true;
}

// ---- kits ----

void ChangeTeamPage::stepKit(int32_t direction) {
  auto step = [&](int32_t kit) { return (kit + direction + c_kits) % c_kits; };
  m_selectedKit = step(m_selectedKit);
  if (m_selectedKit == m_gameKit) m_selectedKit = step(m_selectedKit);
}

bool ChangeTeamPage::nextKit() {
  if (!m_showChangeKit) return true;
  playSound(c_selectSound);
  stepKit(1);
  return true;
}

bool ChangeTeamPage::previousKit() {
  if (!m_showChangeKit) return true;
  playSound(c_selectSound);
  stepKit(-1);
  return true;
}

void ChangeTeamPage::pickKit(int32_t slot) {
  if (!m_showChangeKit || !canChangeKit()) return;
  if (slot >= 0 && slot < c_kits) m_selectedKit = slot;
  confirmKit();
}

bool ChangeTeamPage::confirmKit() {
  m_showChangeKit = false;
  if (m_links.host && m_links.host->hasLocalPlayer()) m_links.host->sendKit(m_selectedKit);
  playSound(c_kitSelectSound);
  return true;
}

bool ChangeTeamPage::hideChangeKit() {
  m_showChangeKit = false;
  return true;
}

bool ChangeTeamPage::canChangeKit() {
  IChangeTeamPageHost* host = m_links.host;
  if (!host || !host->hasLocalPlayer()) return false;
  tes2::Vec3 at;
  if (host->getControlledPosition(at)) {
    for (const KitDepot& depot : host->getKitDepots()) {
      if (!depot.offersKits) continue;
      const float dx = depot.position.x - at.x, dy = depot.position.y - at.y, dz = depot.position.z - at.z;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) <= depot.radius) return true;
    }
  }
  return host->isControlledApc();
}

}  // namespace orka::ks
